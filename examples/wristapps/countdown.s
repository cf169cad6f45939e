; Countdown: a timer from 30 seconds down to zero, where it gives a long
; beep. START starts it and stops it; STOP/RESET sets a stopped timer back
; to 30 seconds. The digits show minutes and seconds, the hourglass while it
; runs. It keeps its time in its ASD, the RAM the manager gives it, so the
; time stays while other modes are shown; it counts only while its own mode
; is on the face. MODE goes on to the next mode.

        .include "../../firmware/demo/wristapp.inc"

; The ASD: the state, then minutes and seconds in packed BCD.
ASD_STATE           .equ 0
ASD_MINUTES         .equ 1
ASD_SECONDS         .equ 2
ASD_SIZE            .equ 3

; States, as CORECurrentState shows them. Anything else in the ASD (RAM
; after a reset reads 0) is a timer not set yet.
COUNTDOWN_STOPPED   .equ 1
COUNTDOWN_RUNNING   .equ 2
COUNTDOWN_RANG      .equ 3          ; reached zero
COUNTDOWN_STATES    .equ 3

PRESET_MINUTES      .equ 0x00
PRESET_SECONDS      .equ 0x30
ALARM_TONE          .equ 0          ; 4,096 Hz
FLAG_DECIMAL        .equ 0x10       ; SC's D: SUB counts in packed BCD

        .org WRISTAPP_AREA
countdown:
        .dw countdown_end - countdown  ; the block's length
        .dw WRISTAPP_AREA           ; the address it runs at
        .db 0
        .dw SERVICES_VERSION

countdown_state_manager:
        CALL [SVC_APP_DATA]         ; IX: the ASD
        LD A, [CORE_CURRENT_EVENT]
        CP A, EVENT_STATE_ENTRY
        JRS Z, countdown_on_entry
        CP A, EVENT_SECOND
        JRS Z, countdown_on_second
        CP A, EVENT_START_PRESS
        JRS Z, countdown_on_start
        CP A, EVENT_STOP_PRESS
        JRS Z, countdown_on_stop
        CP A, EVENT_MODE_PRESS
        JRS NZ, @done
        CALL [SVC_NEXT_MODE]
@done:  RET

countdown_on_entry:
        LD A, [IX+ASD_STATE]
        DEC A
        CP A, COUNTDOWN_STATES
        JRS C, countdown_show_state
        JRS countdown_preset

countdown_on_start:
        LD A, [IX+ASD_STATE]
        CP A, COUNTDOWN_RUNNING
        JRS Z, countdown_stop
        CP A, COUNTDOWN_RANG
        JRS NZ, @run
        CARL countdown_preset
@run:   LD A, COUNTDOWN_RUNNING
        JRS countdown_set_state

countdown_on_stop:
        LD A, [IX+ASD_STATE]
        CP A, COUNTDOWN_RUNNING
        JRS Z, countdown_stop
; Back to 30 seconds, stopped.
countdown_preset:
        LD A, PRESET_MINUTES
        LD [IX+ASD_MINUTES], A
        LD A, PRESET_SECONDS
        LD [IX+ASD_SECONDS], A
countdown_stop:
        LD A, COUNTDOWN_STOPPED
countdown_set_state:
        LD [IX+ASD_STATE], A
countdown_show_state:
        LD A, [IX+ASD_STATE]
        LD [CORE_CURRENT_STATE], A
        RET

; A second less while it runs; at zero the long beep.
countdown_on_second:
        LD A, [IX+ASD_STATE]
        CP A, COUNTDOWN_RUNNING
        JRS NZ, @done
        OR SC, FLAG_DECIMAL
        LD A, [IX+ASD_SECONDS]
        SUB A, 1
        JRS NC, @seconds
        LD A, [IX+ASD_MINUTES]
        SUB A, 1
        LD [IX+ASD_MINUTES], A
        LD A, 0x59
@seconds:
        AND SC, ~FLAG_DECIMAL
        LD [IX+ASD_SECONDS], A
        CP A, 0
        JRS NZ, @done
        LD A, [IX+ASD_MINUTES]
        CP A, 0
        JRS NZ, @done
        LD A, ALARM_TONE
        LD B, 1
        CALL [SVC_BEEP]
        LD A, COUNTDOWN_RANG
        JRS countdown_set_state
@done:  RET

countdown_refresh:
        CALL [SVC_APP_DATA]
        LD A, [IX+ASD_MINUTES]
        LD [countdown_digits + 1], A
        LD A, [IX+ASD_SECONDS]
        LD [countdown_digits + 2], A
        LD HL, countdown_digits
        CALL [SVC_DIGITS]
        LD B, 1
        LD A, INDICATOR_COLON_RIGHT
        CALL [SVC_INDICATOR]
        LD A, [IX+ASD_STATE]
        CP A, COUNTDOWN_RUNNING
        JRS Z, @hourglass
        LD B, 0
@hourglass:
        LD A, INDICATOR_TIMER
        CALL [SVC_INDICATOR]
        RET

countdown_digits: .db 0xAA, 0, 0    ; the first two digits dark
countdown_banner: .db "TIMER", 0
countdown_end:

; --- The PAR record: the resources the countdown needs (none; the watch
; holds all four TOD resources itself, and the countdown counts the
; firmware's seconds rather than a Timer resource), its ASD's size and the
; values of its ACB.

        .section par
par:
@unused:        .db 0
@tod:           .db 0
@backup:        .db 0
@time_zone_check: .db 0
@timer:         .db 0
@stopwatch:     .db 0
@synchro:       .db 0
@unused_7:      .db 0, 0
@unused_9:      .dw 0
@asd_size:      .dw ASD_SIZE
@unused_13:     .dw 0
@unused_15:     .db 0
@type:          .db 0x12            ; application ID
@instance:      .db 0
@asd_address:   .dw 0               ; the manager gives it
@database_address: .dw 0            ; the manager gives it
@state_manager: .dw countdown_state_manager
@refresh_handler: .dw countdown_refresh
@banner:        .dw countdown_banner
