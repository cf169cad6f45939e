; Minute beep, a periodic task: the firmware calls it once a second,
; whatever mode runs, and it gives a long beep when a new minute of the time
; of day begins.

        .include "../../firmware/demo/wristapp.inc"

BEEP_TONE           .equ 4          ; 2,048 Hz

        .org TASK_AREA
task:   .dw task_end - task         ; the block's length
        .dw TASK_AREA               ; the address it runs at
        .db 0
        .dw SERVICES_VERSION
        .db 0x01                    ; its type, which the install writes to 0xF222
        .db 0x01                    ; the type the manager shows

        .org TASK_ENTRY             ; (an overlap here: the header grew too long)
minute_beep:
        CALL [SVC_TIME]             ; A: the seconds
        CP A, 0
        JRS NZ, @done
        LD A, BEEP_TONE
        LD B, 1
        CALL [SVC_BEEP]
@done:  RET
task_end:
