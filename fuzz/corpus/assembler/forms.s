N = 2
.equ M, N*4+1
 .org $200
a: b: LDw BA,[a]
 LD [IX-2], A
 LD A,[BR:LOW(a)]
 JRL GE, far
 CALL [0x32]
 JP 0x10
 INT 8
 PUSH BA
 CARL far
 .ds 3, 0
 .dw HIGH(far) | 0b101, 'A', ~M
 .db "\"q\n", 0FFh
far: RETE
