; Hello: the banner "HELLO", and a second later the greeting "WORLD" in its
; place; START brings the banner back. The digits show the time of day.
; MODE goes on to the next mode.

        .include "../../firmware/demo/wristapp.inc"

; States, as CORECurrentState shows them.
HELLO_BANNER        .equ 0          ; the banner, as the firmware drew it
HELLO_GREETING      .equ 1

        .org WRISTAPP_AREA
hello:  .dw hello_end - hello       ; the block's length
        .dw WRISTAPP_AREA           ; the address it runs at
        .db 0
        .dw SERVICES_VERSION

hello_state_manager:
        LD A, [CORE_CURRENT_EVENT]
        CP A, EVENT_SECOND
        JRS Z, hello_on_second
        CP A, EVENT_START_PRESS
        JRS Z, hello_on_start
        CP A, EVENT_MODE_PRESS
        JRS NZ, @done
        CALL [SVC_NEXT_MODE]
@done:  RET

; The first second after the banner: the greeting.
hello_on_second:
        LD A, [CORE_CURRENT_STATE]
        CP A, HELLO_BANNER
        JRS NZ, @done
        LD HL, hello_greeting
        CALL [SVC_TEXT]
        LD A, HELLO_GREETING
        LD [CORE_CURRENT_STATE], A
@done:  RET

hello_on_start:
        LD HL, hello_banner
        CALL [SVC_TEXT]
        LD A, HELLO_BANNER
        LD [CORE_CURRENT_STATE], A
        RET

; The time of day on the digits, the separators lit.
hello_refresh:
        CALL [SVC_TIME]
        LD [hello_time + 2], A
        LD A, L
        LD [hello_time + 1], A
        LD A, H
        LD [hello_time], A
        LD HL, hello_time
        CALL [SVC_DIGITS]
        LD B, 1
        LD A, INDICATOR_COLON_LEFT
        CALL [SVC_INDICATOR]
        LD A, INDICATOR_COLON_RIGHT
        CALL [SVC_INDICATOR]
        RET

hello_time:     .db 0, 0, 0         ; hours, minutes, seconds in packed BCD
hello_banner:   .db "HELLO", 0
hello_greeting: .db "WORLD", 0
hello_end:

; --- The PAR record: the resources Hello needs (none; the watch holds all
; four TOD resources itself) and the values of its ACB.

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
@asd_size:      .dw 0               ; no data in RAM
@unused_13:     .dw 0
@unused_15:     .db 0
@type:          .db 0x10            ; application ID
@instance:      .db 0
@asd_address:   .dw 0               ; the manager gives it
@database_address: .dw 0            ; the manager gives it
@state_manager: .dw hello_state_manager
@refresh_handler: .dw hello_refresh
@banner:        .dw hello_banner
