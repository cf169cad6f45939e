; The operating system's core: the mode tables, the event queue and the
; dispatch of events and refreshes to the running mode through its ACB.

; Events, as the watch operating system numbers them.
EVENT_MODE_PRESS    .equ 0x06
EVENT_STOP_PRESS    .equ 0x07
EVENT_START_PRESS   .equ 0x08
EVENT_RELEASE       .equ 0x80       ; a release is its press with this bit: 0x86, 0x87, 0x88
EVENT_STATE_ENTRY   .equ 0x31       ; the first event a mode gets when it is entered

; The modes built into this firmware.
MODE_TIME           .equ 0
MODE_CHRONO         .equ 1
BUILT_IN_MODES      .equ 2

; ACD bits.
ACD_RESERVED        .equ 0x01       ; the mode is in use
ACD_DATABASE_EEPROM .equ 0x04       ; its database lives in the EEPROM

; ACB layout: 14 bytes per mode.
ACB_SIZE            .equ 14
ACB_STATE_MANAGER   .equ 6          ; the routine that handles the mode's events
ACB_REFRESH         .equ 8          ; the routine that redraws the mode's face

; Fills the mode tables: the two built-in modes, every other slot empty; then
; enters the time of day with an empty event queue.
core_init:
        LD HL, MODELIST
        LD B, MODE_SLOTS
@list:  LD [HL], NO_APPLICATION
        INC HL
        DJR NZ, @list
        LD HL, ACD_TABLE
        LD B, MODE_SLOTS
@acd:   LD [HL], 0
        INC HL
        DJR NZ, @acd
        LD HL, ACB_TABLE
        LD B, ACB_SIZE * MODE_SLOTS
@acb:   LD [HL], 0
        INC HL
        DJR NZ, @acb

        LD A, MODE_TIME
        LD [MODELIST + MODE_TIME], A
        LD A, MODE_CHRONO
        LD [MODELIST + MODE_CHRONO], A
        LD A, ACD_RESERVED
        LD [ACD_TABLE + MODE_TIME], A
        LD A, ACD_RESERVED | ACD_DATABASE_EEPROM
        LD [ACD_TABLE + MODE_CHRONO], A
        LD IX, acb_templates
        LD HL, ACB_TABLE
        LD B, ACB_SIZE * BUILT_IN_MODES
@copy:  LD A, [IX]
        LD [HL], A
        INC IX
        INC HL
        DJR NZ, @copy

        LD A, 0
        LD [EVENT_HEAD], A
        LD [EVENT_TAIL], A
        LD A, KEYS_USED
        LD [KEYS_LAST], A
        CARL chrono_init
        LD A, MODE_TIME
        CARL core_enter_mode
        RET

; Enters the mode in A at state 0. Its state-entry event comes before any
; event still queued, so a button pressed together with MODE reaches the new
; mode only after the mode has been entered.
core_enter_mode:
        LD [CORE_CURRENT_MODE], A
        LD A, 0
        LD [CORE_CURRENT_STATE], A
        LD A, 1
        LD [CORE_ENTRY_PENDING], A
        RET

; The MODE button's service for the state managers: the next built-in mode.
core_next_mode:
        LD A, [CORE_CURRENT_MODE]
        INC A
        CP A, BUILT_IN_MODES
        JRS C, @enter
        LD A, MODE_TIME
@enter: CARL core_enter_mode
        RET

; Queues the event in A. A full queue drops it rather than overwrite the
; oldest. Keeps every register. The queue's indices are masked wherever they
; are read, so values left in them through the debugger never reach past
; the queue.
core_post_event:
        PUSH BA
        PUSH HL
        PUSH IX
        LD H, A
        LD A, [EVENT_TAIL]
        AND A, EVENT_QUEUE_MASK
        LD B, A
        LD A, [EVENT_HEAD]
        AND A, EVENT_QUEUE_MASK
        LD L, A                 ; the slot for this event
        INC A
        AND A, EVENT_QUEUE_MASK
        CP A, B
        JRS Z, @full
        LD IX, EVENT_QUEUE
        LD [IX+L], H
        LD [EVENT_HEAD], A
@full:  POP IX
        POP HL
        POP BA
        RET

; Hands every queued event to the running mode, oldest first, including
; those its state manager queues meanwhile; a mode just entered gets its
; state-entry event first.
core_run_events:
        CARL core_check_mode
@next:  LD A, [CORE_ENTRY_PENDING]
        CP A, 0
        JRS Z, @queued
        LD A, 0
        LD [CORE_ENTRY_PENDING], A
        LD A, EVENT_STATE_ENTRY
        CARL core_dispatch
        JRS @next
@queued:
        LD A, [EVENT_HEAD]
        AND A, EVENT_QUEUE_MASK
        LD B, A
        LD A, [EVENT_TAIL]
        AND A, EVENT_QUEUE_MASK
        CP A, B
        JRS Z, @done
        LD L, A
        INC A
        AND A, EVENT_QUEUE_MASK
        LD [EVENT_TAIL], A
        LD IX, EVENT_QUEUE
        LD A, [IX+L]
        CARL core_dispatch
        JRS @next
@done:  RET

; One event: it goes to CORECurrentEvent, where the mode and the debugger
; read it, and the call goes through the mode's ACB, so a debugger stopping
; at the state manager's address sees every event arrive.
core_dispatch:
        LD [CORE_CURRENT_EVENT], A
        LD B, ACB_STATE_MANAGER
        CARL core_call_acb
        RET

; The background: the running mode redraws its face.
core_refresh:
        LD B, ACB_REFRESH
        CARL core_call_acb
        RET

; Calls the routine whose address is the word at offset B of the running
; mode's ACB, as a CALL [ACB + B] would.
core_call_acb:
        CARL core_check_mode
        LD A, [CORE_CURRENT_MODE]
        LD L, A
        LD A, ACB_SIZE
        MLT                     ; HL = 14 * mode
        ADD HL, ACB_TABLE
        LD A, B
        LD B, 0
        ADD HL, BA
        LD HL, [HL]
        JP HL                   ; its RET returns to our caller

; A mode number this firmware has no code for (written through the debugger,
; or a wristapp's mode) falls back to the time of day instead of calling
; through an ACB that holds no routine of ours.
core_check_mode:
        LD A, [CORE_CURRENT_MODE]
        CP A, BUILT_IN_MODES
        JRS C, @ok
        LD A, MODE_TIME
        CARL core_enter_mode
@ok:    RET

; The ACBs of the built-in modes, copied into the table at start-up.
acb_templates:
        ; mode 0: time of day
        .db 0x00, 0x00          ; application ID: type, instance
        .dw TOD_SECONDS         ; its data in RAM: the time of day
        .dw 0x0000              ; no database
        .dw time_state_manager
        .dw time_refresh
        .dw time_banner
        .dw 0x0000              ; code in ROM, none in the EEPROM
        ; mode 1: chronograph
        .db 0x01, 0x00
        .dw CHRONO_STATE
        .dw CHRONO_RECORD       ; its database: the last stopped time
        .dw chrono_state_manager
        .dw chrono_refresh
        .dw chrono_banner
        .dw 0x0000
