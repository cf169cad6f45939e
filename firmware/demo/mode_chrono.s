; Mode 1, the chronograph: "CHRONO" on the matrix and MM SS hh on the digits
; (minutes, seconds, hundredths) from the stopwatch timer. START/SPLIT starts
; and stops it; STOP/RESET stops it too, and sets a stopped chronograph back
; to zero. MODE goes back to the time of day; a running chronograph keeps
; running meanwhile.
;
; The stopwatch timer counts the hundredths and tenths (0xFF43) and raises
; FSW1 at each whole second, which this mode counts into seconds and minutes.
;
; A stopped time is kept in the EEPROM at CHRONO_RECORD and read back from it
; whenever the mode is entered while the chronograph is not running. The
; record goes on reset; an erased EEPROM (0xFF) holds no time.

CHRONO_ZERO         .equ 0          ; states, also shown as CORECurrentState
CHRONO_RUNNING      .equ 1
CHRONO_STOPPED      .equ 2

chrono_init:
        LD A, CHRONO_ZERO
        LD [CHRONO_STATE], A
        LD A, 0
        LD [CHRONO_MINUTES], A
        LD [CHRONO_SECONDS], A
        LD [CHRONO_HUNDREDTHS], A
        RET

chrono_state_manager:
        LD A, [CORE_CURRENT_EVENT]
        CP A, EVENT_STATE_ENTRY
        JRS Z, chrono_on_entry
        CP A, EVENT_START_PRESS
        JRS Z, chrono_on_start
        CP A, EVENT_STOP_PRESS
        JRS Z, chrono_on_stop
        CP A, EVENT_MODE_PRESS
        JRS NZ, @done
        CARL core_next_mode
@done:  RET

chrono_on_entry:
        LD HL, chrono_banner
        CARL lcd_banner
        CARL chrono_running
        JRS Z, @state
        CARL chrono_recall
@state: LD A, [CHRONO_STATE]
        CARL chrono_set_state
        RET

chrono_on_start:
        CARL chrono_running
        JRS Z, chrono_stop
        ; From zero or from a stopped time: the stopwatch counts on from what
        ; it holds, and the face follows every hundredth.
        OR [BR:SFR_TIMER_ENABLE], ESW100
        OR [BR:SFR_STOPWATCH_CONTROL], SWRUN
        LD A, CHRONO_RUNNING
        CARL chrono_set_state
        RET

chrono_on_stop:
        CARL chrono_running
        JRS Z, chrono_stop
        LD A, [CHRONO_STATE]
        CP A, CHRONO_STOPPED
        JRS NZ, @done
        CARL chrono_clear
        LD HL, CHRONO_RECORD
        LD IX, erased_record
        LD B, CHRONO_RECORD_SIZE
        CARL eeprom_write
@done:  RET

; Stops the count and keeps the time in the EEPROM.
chrono_stop:
        AND [BR:SFR_STOPWATCH_CONTROL], ~SWRUN
        ; A second that ended just before the stop still counts.
        CARL timers_poll
        AND [BR:SFR_TIMER_ENABLE], ~ESW100
        LD A, [BR:SFR_STOPWATCH_COUNT]
        LD [CHRONO_HUNDREDTHS], A
        LD A, CHRONO_STOPPED
        CARL chrono_set_state
        LD HL, CHRONO_RECORD
        LD IX, CHRONO_TIME
        LD B, CHRONO_RECORD_SIZE
        CARL eeprom_write
        RET

; Back to zero: the stopwatch at 00 with its step pattern restarted.
chrono_clear:
        LD [BR:SFR_STOPWATCH_CONTROL], SWRST
        CARL chrono_init
        LD A, CHRONO_ZERO
        CARL chrono_set_state
        RET

; The stopped time from the EEPROM; anything that is not a time leaves the
; chronograph at zero, and so does an EEPROM that does not answer.
chrono_recall:
        LD HL, CHRONO_RECORD
        LD IX, EEPROM_BUFFER
        LD B, CHRONO_RECORD_SIZE
        CARL eeprom_read
        JRS C, chrono_clear
        CARL chrono_record_valid
        JRS C, chrono_clear
        LD HL, EEPROM_BUFFER
        LD IX, CHRONO_TIME
        LD B, CHRONO_RECORD_SIZE
@copy:  LD A, [HL]
        LD [IX], A
        INC HL
        INC IX
        DJR NZ, @copy
        ; The stopwatch resumes from the stored hundredths.
        LD [BR:SFR_STOPWATCH_CONTROL], SWRST
        LD A, [CHRONO_HUNDREDTHS]
        LD [BR:SFR_STOPWATCH_COUNT], A
        LD A, CHRONO_STOPPED
        CARL chrono_set_state
        RET

; C clear when EEPROM_BUFFER holds a time: minutes 00-99, seconds 00-59 and
; hundredths 00-99, all in packed BCD.
chrono_record_valid:
        LD A, [EEPROM_BUFFER + 1]
        CP A, 0x60
        JRS NC, @bad
        LD HL, EEPROM_BUFFER
        LD B, CHRONO_RECORD_SIZE
@next:  LD A, [HL]
        CARL bcd_valid
        JRS C, @bad
        INC HL
        DJR NZ, @next
        RET
@bad:   OR SC, FLAG_C
        RET

; C clear when both digits of A are 0-9.
bcd_valid:
        PUSH A
        AND A, 0x0F
        CP A, 10
        JRS NC, @bad
        POP A
        PUSH A
        AND A, 0xF0
        CP A, 0xA0
        JRS NC, @bad
        POP A
        AND SC, ~FLAG_C
        RET
@bad:   POP A
        OR SC, FLAG_C
        RET

; The chronograph's state, and the running mode's state while it is the
; chronograph that runs.
chrono_set_state:
        LD [CHRONO_STATE], A
        PUSH A
        LD A, [CORE_CURRENT_MODE]
        CP A, MODE_CHRONO
        POP A
        JRS NZ, @done
        LD [CORE_CURRENT_STATE], A
@done:  RET

; Z set while the chronograph runs. Keeps A.
chrono_running:
        PUSH A
        LD A, [CHRONO_STATE]
        CP A, CHRONO_RUNNING
        POP A
        RET

; One second of the chronograph: 59 seconds roll over into the minutes, and
; 99 minutes back to 0 (BCD 99 + 1 gives 00 by itself).
chrono_tick:
        CARL chrono_running
        JRS NZ, @done
        LD HL, CHRONO_SECONDS
        LD B, 0x60
        CARL bcd_step
        JRS NC, @done
        LD HL, CHRONO_MINUTES
        LD B, 0xA0
        CARL bcd_step
@done:  RET

chrono_refresh:
        LD IX, LCD_DIGITS
        LD A, [CHRONO_MINUTES]
        CARL lcd_bcd_pair
        LD A, [CHRONO_SECONDS]
        CARL lcd_bcd_pair
        LD A, [BR:SFR_STOPWATCH_COUNT]
        CARL lcd_bcd_pair
        LD A, SEPARATOR_DOTS
        CARL lcd_separators
        LD A, CHRONO_ICON
        CARL lcd_chrono_icon
        RET

chrono_banner:
        .db "CHRONO", 0

erased_record:
        .db 0xFF, 0xFF, 0xFF
