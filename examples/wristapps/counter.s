; Counter: counts the presses of START on the six digits and keeps the count
; in its database in the EEPROM, so that it stays across mode changes (the
; code block is brought in afresh each time the mode is entered) and state
; files. STOP/RESET sets it back to 0. MODE goes on to the next mode.

        .include "../../firmware/demo/wristapp.inc"

COUNT_SIZE          .equ 3          ; packed BCD, most significant byte first
FLAG_DECIMAL        .equ 0x10       ; SC's D: ADD and ADC count in packed BCD

        .org WRISTAPP_AREA
counter:
        .dw counter_end - counter   ; the block's length
        .dw WRISTAPP_AREA           ; the address it runs at
        .db 0
        .dw SERVICES_VERSION

counter_state_manager:
        LD A, [CORE_CURRENT_EVENT]
        CP A, EVENT_STATE_ENTRY
        JRS Z, counter_load
        CP A, EVENT_START_PRESS
        JRS Z, counter_add
        CP A, EVENT_STOP_PRESS
        JRS Z, counter_clear
        CP A, EVENT_MODE_PRESS
        JRS NZ, @done
        CALL [SVC_NEXT_MODE]
@done:  RET

; The count from the database. One that cannot be read, or that is not a
; count in packed BCD (an erased EEPROM reads FF), starts again at 0.
counter_load:
        CALL [SVC_APP_DATA]
        ADD HL, db_count - db       ; HL: the count in the database
        LD IX, counter_value
        LD B, COUNT_SIZE
        CALL [SVC_EEPROM_READ]
        JRS C, counter_clear
        LD HL, counter_value
        LD B, COUNT_SIZE
@digit: LD A, [HL]
        AND A, 0x0F
        CP A, 10
        JRS NC, counter_clear
        LD A, [HL]
        CP A, 0xA0
        JRS NC, counter_clear
        INC HL
        DJR NZ, @digit
        RET

counter_clear:
        LD A, 0
        LD [counter_value], A
        LD [counter_value + 1], A
        LD [counter_value + 2], A
        JRS counter_save

; One more, in packed BCD; 999999 goes round to 000000.
counter_add:
        LD HL, counter_value + COUNT_SIZE - 1
        OR SC, FLAG_DECIMAL
        LD A, [HL]
        ADD A, 1
        LD [HL], A
        DEC HL
        LD A, [HL]
        ADC A, 0
        LD [HL], A
        DEC HL
        LD A, [HL]
        ADC A, 0
        LD [HL], A
        AND SC, ~FLAG_DECIMAL
; The count into the database.
counter_save:
        CALL [SVC_APP_DATA]
        ADD HL, db_count - db
        LD IX, counter_value
        LD B, COUNT_SIZE
        CALL [SVC_EEPROM_WRITE]
        RET

counter_refresh:
        LD HL, counter_value
        CALL [SVC_DIGITS]
        RET

counter_value:  .db 0, 0, 0
counter_banner: .db "COUNTER", 0
counter_end:

; --- The database image, copied into the EEPROM at the install: its length,
; then the count.

        .section db
db:     .dw db_end - db
db_count: .db 0, 0, 0
db_end:

; --- The PAR record: the resources the counter needs (none; the watch holds
; all four TOD resources itself) and the values of its ACB.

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
@asd_size:      .dw 0               ; no data in RAM: the count is in the database
@unused_13:     .dw 0
@unused_15:     .db 0
@type:          .db 0x11            ; application ID
@instance:      .db 0
@asd_address:   .dw 0               ; the manager gives it
@database_address: .dw 0            ; the manager gives it
@state_manager: .dw counter_state_manager
@refresh_handler: .dw counter_refresh
@banner:        .dw counter_banner
