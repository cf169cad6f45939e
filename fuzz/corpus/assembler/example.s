; Counts to 3 on start-up, then sleeps.
COUNT   .equ 3

        .org 0
        .dw start

        .org 0x100
start:  LD SP, 0xF800
        LD B, COUNT
        LD A, 0
@loop:  INC A
        DJR NZ, @loop
        LD [counter], A
        CARS show
        HALT

show:   LD HL, message
        RET

message: .db "DONE", 0

        .org 0xF000
counter:
