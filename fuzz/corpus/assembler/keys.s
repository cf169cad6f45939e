; The watch's special function registers, as the firmware addresses them:
; [BR:offset] with BR holding the SFR page everywhere, so each register is
; named here by its offset from 0xFF00.

SFR_PAGE            .equ 0xFF

; CPU speed.
SFR_SPEED           .equ 0x02       ; 0xFF02
SPEED_OSC3          .equ 0x08       ; bit 3: the CPU runs from the fast OSC3 clock

; Interrupt controller.
SFR_PRIORITY        .equ 0x20       ; 0xFF20: bits 7-6 K0, 3-2 stopwatch, 1-0 clock timer
PRIORITY_K0_1       .equ 0x40
PRIORITY_STOPWATCH_1 .equ 0x04
PRIORITY_CLOCK_1    .equ 0x01
SFR_TIMER_ENABLE    .equ 0x22       ; 0xFF22: enables of the timer flags below
SFR_KEY_ENABLE      .equ 0x23       ; 0xFF23: enables of the key flags below
SFR_TIMER_FLAGS     .equ 0x24       ; 0xFF24
SFR_KEY_FLAGS       .equ 0x25       ; 0xFF25

; Bits of 0xFF22 (EMT.., ESW..) and 0xFF24 (FMT.., FSW..). Writing 1 to a
; clock-timer flag acknowledges it alone; the stopwatch flags take whatever
; is written.
FMT1                .equ 0x01       ; clock timer 1 Hz
FMT2                .equ 0x02       ; clock timer 2 Hz
FMT8                .equ 0x04       ; clock timer 8 Hz (not used)
FMT32               .equ 0x08       ; clock timer 32 Hz (not used)
FSW1                .equ 0x10       ; stopwatch 1 Hz
FSW10               .equ 0x20       ; stopwatch 10 Hz (not used)
FSW100              .equ 0x40       ; stopwatch 100 Hz
EMT1                .equ FMT1
EMT2                .equ FMT2
ESW1                .equ FSW1
ESW100              .equ FSW100
STOPWATCH_FLAGS     .equ 0x70

; Bits of 0xFF23 and 0xFF25; writing 1 to a key flag acknowledges it.
KEYS_K00_K03        .equ 0x08       ; L
KEYS_K04_K07        .equ 0x10       ; MODE, STOP/RESET, START/SPLIT
KEYS_K10_K11        .equ 0x20       ; the crown's turns (not used)
KEY_FLAGS_ALL       .equ KEYS_K00_K03 | KEYS_K04_K07 | KEYS_K10_K11

; Clock timer.
SFR_CLOCK_CONTROL   .equ 0x40       ; 0xFF40
TMRUN               .equ 0x01
TMRST               .equ 0x02       ; clears the count
SFR_CLOCK_COUNT     .equ 0x41       ; 0xFF41: 256 Hz count; bit 7 is 0 in the first half of a second
CLOCK_SECOND_HALF   .equ 0x80

; Stopwatch timer.
SFR_STOPWATCH_CONTROL .equ 0x42     ; 0xFF42
SWRUN               .equ 0x01
SWRST               .equ 0x02       ; counter to 00, step pattern restarted
SFR_STOPWATCH_COUNT .equ 0x43       ; 0xFF43: tenths and hundredths in packed BCD

; Buzzer.
SFR_BUZZER_CONTROL  .equ 0x44       ; 0xFF44
BUZZER_ENVELOPE_RESET .equ 0x04
BUZZER_ONE_SHOT     .equ 0x20       ; a 31 ms tone that ends by itself
SFR_BUZZER_TONE     .equ 0x45       ; 0xFF45: bits 2-0 frequency code
BEEP_TONE           .equ 2          ; 32,768 Hz / 12: about 2.7 kHz

; K0 input port: the buttons. A pin reads 0 while its button is held down.
SFR_K0_SELECT       .equ 0x50       ; 0xFF50: pins that may raise a key interrupt
SFR_K0_COMPARE      .equ 0x52       ; 0xFF52: a pin raises one when it leaves this level
SFR_K0_INPUT        .equ 0x54       ; 0xFF54
KEY_LIGHT           .equ 0x08       ; K03, "L"
KEY_MODE            .equ 0x10       ; K04, "MODE"
KEY_STOP            .equ 0x20       ; K05, "STOP/RESET"
KEY_START           .equ 0x40       ; K06, "START/SPLIT"
KEYS_USED           .equ KEY_LIGHT | KEY_MODE | KEY_STOP | KEY_START

; P0 port and the serial EEPROM's lines.
SFR_P0_DIRECTION    .equ 0x60       ; 0xFF60: 1 = output
SFR_P0_DATA         .equ 0x62       ; 0xFF62
EEPROM_SDA          .equ 0x01       ; P00, the EEPROM's data line
SFR_EEPROM_CLOCK    .equ 0x74       ; 0xFF74
EEPROM_SCL          .equ 0x04       ; bit 2, the EEPROM's clock line
SFR_EEPROM_POWER    .equ 0x75       ; 0xFF75
EEPROM_POWER_ON     .equ 0x01       ; bit 0

; R3 outputs.
SFR_R3              .equ 0x76       ; 0xFF76
R33_LAMP            .equ 0x08       ; R33: the lamp

; CPU flags in SC.
FLAG_C              .equ 0x02
FLAG_DECIMAL        .equ 0x10       ; D: ADD and SUB work in packed BCD
; Where things live in RAM (0xF000-0xF7FF) and LCD RAM (0xF800-0xFD42).

; --- Variables of the watch operating system, at the addresses the debugger
; reads them from.

TOD_SECONDS         .equ 0xF015     ; time of day in packed BCD; the Options
TOD_MINUTES         .equ 0xF016     ; dialog's "Set Time" writes these three
TOD_HOURS           .equ 0xF017

CORE_CURRENT_MODE   .equ 0xF100     ; the running mode
CORE_CURRENT_STATE  .equ 0xF101     ; the running mode's state
CORE_CURRENT_EVENT  .equ 0xF102     ; the event being handled

MODE_SLOTS          .equ 16
MODELIST            .equ 0xF113     ; per mode: its application, or NO_APPLICATION
ACD_TABLE           .equ 0xF123     ; per mode: Application Configuration Data
ACB_TABLE           .equ 0xF133     ; per mode: a 14-byte Application Control Block
NO_APPLICATION      .equ 0xFF

; --- The demo's own variables.

KEYS_LAST           .equ 0xF400     ; the buttons as last seen (KEYS_USED bits, 0 = held)
KEYS_CHANGED        .equ 0xF401     ; the buttons that moved since
EVENT_HEAD          .equ 0xF402     ; event queue: next slot to fill
EVENT_TAIL          .equ 0xF403     ; event queue: oldest event
EVENT_QUEUE         .equ 0xF404     ; 8 slots, one always left free
EVENT_QUEUE_MASK    .equ 7
TIMER_FLAGS_SEEN    .equ 0xF40C     ; the timer flags being handled
CORE_ENTRY_PENDING  .equ 0xF40D     ; 1: the running mode is still to get its state entry

CHRONO_STATE        .equ 0xF410     ; the chronograph's own data (its ASD)
CHRONO_TIME         .equ 0xF411     ; minutes, seconds, hundredths in packed BCD,
CHRONO_MINUTES      .equ CHRONO_TIME        ; in the order the EEPROM keeps them
CHRONO_SECONDS      .equ CHRONO_TIME + 1
CHRONO_HUNDREDTHS   .equ CHRONO_TIME + 2
EEPROM_BUFFER       .equ 0xF418     ; a record read back, checked before use

TEXT_COLUMN         .equ 0xF420     ; next main-matrix column to draw text in
GLYPH_BUFFER        .equ 0xF421     ; 7 rows of the glyph being drawn

STACK_TOP           .equ 0xF800     ; the stack grows down from the end of RAM

; --- LCD RAM: page p, column c at 0xF800 + 0x100 * p + c.

LCD_ICONS_TOP       .equ 0xF901     ; page 1 column 1: indicators
CHRONO_ICON         .equ 0x08       ; bit 3: the stopwatch picture
LCD_MATRIX_TOP      .equ 0xF902     ; main matrix rows 0-4: page 1, columns 2-43, bits 0-4
LCD_MATRIX_BOTTOM   .equ 0xFA02     ; main matrix rows 5-10: page 2, columns 2-43, bits 0-5
MATRIX_COLUMNS      .equ 42
LCD_DIGITS          .equ 0xF80F     ; page 0 column 15: digit 0's first byte
DIGIT_STEP          .equ 5          ; digit d's three bytes start at column 15 + 5 * d
LCD_SEPARATOR_LEFT  .equ 0xF818     ; page 0 column 24: between digits 1 and 2
LCD_SEPARATOR_RIGHT .equ 0xF822     ; page 0 column 34: between digits 3 and 4
SEPARATOR_DOTS      .equ 0x14       ; bit 2 upper dot, bit 4 lower dot

; --- Serial EEPROM.

CHRONO_RECORD       .equ 0x7F00     ; the last stopped time, past the wristapp area
CHRONO_RECORD_SIZE  .equ 3
; The buttons. The K0 comparison levels follow the buttons' levels, so every
; change of a button, press or release, raises the key interrupt: a press
; because the pin leaves 1, the release because it then leaves 0.
;
; L lights the lamp while it is held. MODE, STOP/RESET and START/SPLIT
; become press and release events for the running mode. Every press beeps.

keys_poll:
        ; Acknowledged before the buttons are read, so that a button moving
        ; after the read raises the interrupt again.
        LD [BR:SFR_KEY_FLAGS], KEY_FLAGS_ALL
@read:  LD A, [BR:SFR_K0_INPUT]
        AND A, KEYS_USED
        LD B, A
        XOR A, [KEYS_LAST]
        JRS Z, @done
        LD [KEYS_CHANGED], A
        LD A, B
        LD [KEYS_LAST], A
        OR A, ~KEYS_USED        ; pins not used stay at their reset level
        LD [BR:SFR_K0_COMPARE], A
        CARL key_light
        LD B, KEY_MODE
        LD H, EVENT_MODE_PRESS
        CARL key_event
        LD B, KEY_STOP
        LD H, EVENT_STOP_PRESS
        CARL key_event
        LD B, KEY_START
        LD H, EVENT_START_PRESS
        CARL key_event
        ; A button that moved between the read and the new comparison level
        ; raised nothing: read again until the levels stand still.
        JRS @read
@done:  RET

; The lamp follows L.
key_light:
        LD A, [KEYS_CHANGED]
        AND A, KEY_LIGHT
        JRS Z, @done
        LD A, [KEYS_LAST]
        AND A, KEY_LIGHT
        JRS NZ, @up
        OR [BR:SFR_R3], R33_LAMP
        CARL beep
        RET
@up:    AND [BR:SFR_R3], ~R33_LAMP
@done:  RET

; The button in B, if it moved: its press event H, or its release event,
; goes to the queue.
key_event:
        LD A, [KEYS_CHANGED]
        AND A, B
        JRS Z, @done
        LD A, [KEYS_LAST]
        AND A, B
        LD A, H
        JRS Z, @down
        OR A, EVENT_RELEASE
        CARL core_post_event
        RET
@down:  CARL core_post_event
        CARL beep
@done:  RET

; A short one-shot beep; it ends by itself after 31 ms.
beep:
        LD [BR:SFR_BUZZER_TONE], BEEP_TONE
        LD [BR:SFR_BUZZER_CONTROL], BUZZER_ONE_SHOT | BUZZER_ENVELOPE_RESET
        RET
