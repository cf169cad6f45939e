; Installed wristapps and the periodic task: their code blocks come from the
; EEPROM into RAM areas of their own (wristapp.inc), the wristapp's when its
; mode is entered, the task's when an install is taken in.

; The block header's words the firmware checks before it copies a block.
BLOCK_CHECKED       .equ 4          ; the length and the address

; An install, made while the watch runs or before it first ran, is taken in
; once: the installer marks the tables with INSTALL_MARK (the caller has
; seen it) and clears INSTALL_SEEN, which is set here. The task is loaded
; anew, and a wristapp running meanwhile (whose code may have changed) gives
; way to the time of day.
core_check_install:
        LD A, [INSTALL_SEEN]
        CP A, 0
        JRS NZ, @done
        LD A, 1
        LD [INSTALL_SEEN], A
        LD A, NO_APPLICATION
        LD [APP_LOADED_MODE], A
        CARL task_load
        LD A, [CORE_CURRENT_MODE]
        CP A, BUILT_IN_MODES
        JRS C, @done
        LD A, MODE_TIME
        CARL core_enter_mode
@done:  RET

; Brings installed mode A's code block, at the EEPROM address in its ACB's
; code word, into the wristapp area. C set when the mode has no block fit to
; run: no code address, or a block that block_load refuses.
app_load:
        LD B, A
        LD A, NO_APPLICATION
        LD [APP_LOADED_MODE], A
        LD A, B
        LD L, A
        LD A, ACB_SIZE
        MLT
        ADD HL, ACB_TABLE + ACB_CODE
        LD HL, [HL]
        CP HL, 0
        JRS Z, @refused
        PUSH B
        LD IX, WRISTAPP_AREA
        LD IY, WRISTAPP_AREA_SIZE
        CARL block_load
        POP B
        JRS C, @end
        LD A, B
        LD [APP_LOADED_MODE], A
        RET
@refused:
        OR SC, FLAG_C
@end:   RET

; The periodic task named by TASK_CODE_ADDRESS into its area; it is called
; each second from then on if it is fit to run.
task_load:
        LD A, 0
        LD [TASK_READY], A
        LD HL, [TASK_CODE_ADDRESS]
        CP HL, 0
        JRS Z, @done
        LD IX, TASK_AREA
        LD IY, TASK_AREA_SIZE
        CARL block_load
        JRS C, @done
        LD A, TASK_LOADED
        LD [TASK_READY], A
@done:  RET

; Copies the code block at EEPROM address HL into the area at IX, of IY
; bytes, once its header says it fits: a length of 0 or larger than the
; area, or a block assembled for another address than the area's, is refused
; with C set and the area left as it was. C is also set when the EEPROM did
; not answer (the area may then hold part of the block).
block_load:
        PUSH HL
        PUSH IX
        PUSH IY
        LD IX, EEPROM_BUFFER
        LD B, BLOCK_CHECKED
        CARL eeprom_read
        POP IY
        POP IX
        POP HL
        JRS C, @end
        LD BA, [EEPROM_BUFFER + BLOCK_LENGTH]
        CP BA, 0
        JRS Z, @refused
        CP BA, IY
        JRS C, @fits
        JRS NZ, @refused
@fits:  LD IY, BA
        LD BA, [EEPROM_BUFFER + BLOCK_ADDRESS]
        CP BA, IX
        JRS NZ, @refused
        CARL eeprom_read_block
        RET
@refused:
        OR SC, FLAG_C
@end:   RET

; Each second: the periodic task, then the second's event for an installed
; mode.
core_second:
        LD A, [TASK_READY]
        CP A, 0
        JRS Z, @event
        LD HL, TASK_ENTRY
        CARL core_call
@event: LD A, [CORE_CURRENT_MODE]
        CP A, BUILT_IN_MODES
        JRS C, @done
        LD A, EVENT_SECOND
        CARL core_post_event
@done:  RET
