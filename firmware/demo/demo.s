; Orvane demo firmware: a small watch operating system with two modes of its
; own, the time of day and a chronograph, which runs the wristapps and the
; periodic task that the wristapp manager installs.
;
; The watch sleeps in HALT at low speed. Every interrupt wakes it into one
; handler, which switches to high speed, turns the buttons and timers into
; events and counts, hands each event to the running mode's state manager,
; lets the mode's refresh handler redraw the face, and goes back to sleep.
; Every interrupt source runs at priority 1, so no handler is ever
; interrupted by another: a source that asks meanwhile is taken right after.

        .include "hardware.inc"
        .include "wristapp.inc"
        .include "memory.inc"

; --- Vectors: the word at 2 * n is the handler of interrupt source n.

        .org 0x0000
        .dw reset               ; 0: reset
        .dw on_unexpected       ; 1: division by zero (never divides)
        .dw on_unexpected       ; 2
        .dw on_unexpected       ; 3
        .dw on_unexpected       ; 4
        .dw on_interrupt        ; 5: crown turned (K10-K11)
        .dw on_interrupt        ; 6: MODE, STOP/RESET, START/SPLIT (K04-K07)
        .dw on_interrupt        ; 7: L (K00-K03)
        .dw on_unexpected       ; 8
        .dw on_unexpected       ; 9
        .dw on_unexpected       ; 10
        .dw on_interrupt        ; 11: stopwatch 100 Hz
        .dw on_interrupt        ; 12: stopwatch 10 Hz
        .dw on_interrupt        ; 13: stopwatch 1 Hz
        .dw on_interrupt        ; 14: clock timer 32 Hz
        .dw on_interrupt        ; 15: clock timer 8 Hz
        .dw on_interrupt        ; 16: clock timer 2 Hz
        .dw on_interrupt        ; 17: clock timer 1 Hz

; --- Where the debugger finds the mode tables.

        .org 0x0032
        .dw ACD_TABLE
        .dw ACB_TABLE

; --- The services for wristapps (wristapp.inc).

        .org SERVICE_TABLE
        .dw svc_text
        .dw svc_digits
        .dw svc_indicator
        .dw svc_beep
        .dw svc_time
        .dw svc_eeprom_read
        .dw svc_eeprom_write
        .dw svc_next_mode
        .dw svc_app_data
service_table_end:

; --- Start-up.

        .org 0x0100
reset:  LD SP, STACK_TOP
        LD BR, SFR_PAGE
        OR [BR:SFR_SPEED], SPEED_OSC3
        CARL hardware_init
        CARL core_init
        CARL core_work          ; the first face
        LD SC, 0x00             ; interrupt level 0: any source may wake the watch
idle:   HALT
        JRS idle

; Every source the firmware uses lands here, whatever it was: the handler
; looks at all of them, so nothing is missed when two ask together.
on_interrupt:
        PUSH_ALL
        LD BR, SFR_PAGE
        CARL core_work
        POP_ALL
        RETE

on_unexpected:
        RETE

; The watch's work after any wake-up, done at high speed.
core_work:
        OR [BR:SFR_SPEED], SPEED_OSC3
        LD A, [INSTALL_MARK]
        CP A, INSTALL_DONE
        CARL Z, core_check_install
        CARL keys_poll
        CARL timers_poll
        CARL core_run_events
        CARL core_refresh
        AND [BR:SFR_SPEED], ~SPEED_OSC3
        RET

; The devices as the firmware uses them. Reset values that already suit it
; (P00 an input, the clock line high) are set again, so that this routine
; alone says how the watch is wired.
hardware_init:
        ; Only L, MODE, STOP and START raise key interrupts; all are up.
        LD [BR:SFR_K0_SELECT], KEYS_USED
        LD [BR:SFR_K0_COMPARE], 0xFF
        ; The EEPROM bus idle (both lines high) and the chip unpowered. P00
        ; drives 0 whenever it is made an output.
        AND [BR:SFR_P0_DATA], ~EEPROM_SDA
        AND [BR:SFR_P0_DIRECTION], ~EEPROM_SDA
        OR [BR:SFR_EEPROM_CLOCK], EEPROM_SCL
        AND [BR:SFR_EEPROM_POWER], ~EEPROM_POWER_ON
        AND [BR:SFR_R3], ~R33_LAMP
        ; Timers: the clock timer counts from 0; the stopwatch waits at 00.
        LD [BR:SFR_CLOCK_CONTROL], TMRST | TMRUN
        LD [BR:SFR_STOPWATCH_CONTROL], SWRST
        ; Interrupts: everything at priority 1, no flag left over.
        LD [BR:SFR_PRIORITY], PRIORITY_K0_1 | PRIORITY_STOPWATCH_1 | PRIORITY_CLOCK_1
        LD [BR:SFR_TIMER_FLAGS], 0
        LD [BR:SFR_KEY_FLAGS], KEY_FLAGS_ALL
        LD [BR:SFR_TIMER_ENABLE], EMT1 | EMT2 | ESW1
        LD [BR:SFR_KEY_ENABLE], KEYS_K00_K03 | KEYS_K04_K07
        RET

        .include "core.s"
        .include "wristapps.s"
        .include "services.s"
        .include "keys.s"
        .include "timers.s"
        .include "mode_time.s"
        .include "mode_chrono.s"
        .include "lcd.s"
        .include "font.s"
        .include "eeprom.s"
