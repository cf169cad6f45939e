; The operating system's core: the mode tables, the event queue and the
; dispatch of events and refreshes to the running mode through its ACB. The
; events' numbers are in wristapp.inc.

; The modes built into this firmware; the modes from 2 up are the installed
; wristapps.
MODE_TIME           .equ 0
MODE_CHRONO         .equ 1
BUILT_IN_MODES      .equ 2

; ACD bits.
ACD_RESERVED        .equ 0x01       ; the mode is in use
ACD_DATABASE_EEPROM .equ 0x04       ; its database lives in the EEPROM

; ACB layout: 14 bytes per mode.
ACB_SIZE            .equ 14
ACB_ASD             .equ 2          ; its data in RAM
ACB_DATABASE        .equ 4          ; its database in the EEPROM
ACB_STATE_MANAGER   .equ 6          ; the routine that handles the mode's events
ACB_REFRESH         .equ 8          ; the routine that redraws the mode's face
ACB_BANNER          .equ 10         ; the mode's name
ACB_CODE            .equ 12         ; an installed mode's code block in the EEPROM

; Fills the mode tables: the two built-in modes, every other slot empty,
; unless the tables hold an install made before the watch first ran (the
; install's mark in INSTALL_MARK; RAM is all zero after a reset): its modes
; 2-15 are kept. Then enters the time of day with an empty event queue.
core_init:
        LD A, [INSTALL_MARK]
        CP A, INSTALL_DONE
        JRS Z, @built_in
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

@built_in:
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
        LD [TASK_READY], A
        LD [MODE_REQUESTED], A
        LD A, NO_APPLICATION
        LD [APP_LOADED_MODE], A
        LD A, KEYS_USED
        LD [KEYS_LAST], A
        CARL chrono_init
        LD A, MODE_TIME
        CARL core_enter_mode
        RET

; Enters the mode in A at state 0. Its state-entry event comes before any
; event still queued, so a button pressed together with MODE reaches the new
; mode only after the mode has been entered. An installed mode's code block
; is brought into the wristapp area first; C is set when it has none fit to
; run, and the area then holds no mode: the caller enters another. Entering
; or leaving an installed mode starts from a dark face.
core_enter_mode:
        CP A, BUILT_IN_MODES
        JRS C, @enter
        PUSH A
        CARL app_load
        POP A
        JRS C, @done
        CARL lcd_clear_face
        JRS @set
@enter: PUSH A
        LD A, [CORE_CURRENT_MODE]
        CP A, BUILT_IN_MODES
        JRS C, @same
        CARL lcd_clear_face
@same:  POP A
@set:   LD [CORE_CURRENT_MODE], A
        LD A, 0
        LD [CORE_CURRENT_STATE], A
        LD A, 1
        LD [CORE_ENTRY_PENDING], A
        AND SC, ~FLAG_C
@done:  RET

; The MODE button's service for the state managers: the next mode of the
; Modelist that holds an application, in order, and after the last one the
; time of day. An installed mode without a code block fit to run is passed
; over with a short low beep.
core_next_mode:
        LD A, [CORE_CURRENT_MODE]
@next:  INC A
        CP A, MODE_SLOTS
        JRS NC, @time
        LD L, A
        LD IX, MODELIST
        LD B, [IX+L]
        CP B, NO_APPLICATION
        JRS Z, @next
        PUSH A
        CARL core_enter_mode
        POP A
        JRS C, @skip
        RET
@skip:  PUSH A
        LD A, SKIP_TONE
        LD B, 0
        CARL buzzer_shot
        POP A
        JRS @next
@time:  LD A, MODE_TIME
        CARL core_enter_mode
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
; state-entry event first, an installed one after its banner.
core_run_events:
        CARL core_check_mode
@next:  LD A, [CORE_ENTRY_PENDING]
        CP A, 0
        JRS Z, @queued
        LD A, 0
        LD [CORE_ENTRY_PENDING], A
        CARL core_banner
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
; at the state manager's address sees every event arrive. A next mode the
; state manager asked for through the service table follows once it has
; returned.
core_dispatch:
        LD [CORE_CURRENT_EVENT], A
        LD B, ACB_STATE_MANAGER
        CARL core_call_acb
        LD A, [MODE_REQUESTED]
        CP A, 0
        JRS Z, @done
        LD A, 0
        LD [MODE_REQUESTED], A
        CARL core_next_mode
@done:  RET

; An installed mode's banner (ACB+10), drawn before its state-entry event;
; the built-in modes draw their own.
core_banner:
        CARL core_check_mode
        LD A, [CORE_CURRENT_MODE]
        CP A, BUILT_IN_MODES
        JRS C, @done
        LD L, A
        LD A, ACB_SIZE
        MLT
        ADD HL, ACB_TABLE + ACB_BANNER
        LD HL, [HL]
        CP HL, 0
        JRS Z, @done
        CARL lcd_banner
@done:  RET

; The background: the running mode redraws its face.
core_refresh:
        LD B, ACB_REFRESH
        CARL core_call_acb
        RET

; Calls the routine whose address is the word at offset B of the running
; mode's ACB, as a CALL [ACB + B] would. An installed mode may leave a
; handler at 0: nothing is called then.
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
        LD A, [CORE_CURRENT_MODE]
        CP A, BUILT_IN_MODES
        JRS NC, @installed
        JP HL                   ; its RET returns to our caller
@installed:
        CP HL, 0
        JRS NZ, core_call
        RET

; Calls the routine at HL, an installed mode's handler or the task, and takes
; back what it may have changed of the firmware's settings: SC (the flags
; and the interrupt level) and BR.
core_call:
        PUSH SC
        CARL @jump
        POP SC
        LD BR, SFR_PAGE
        RET
@jump:  JP HL                   ; its RET returns after the CARL

; A mode number this firmware has no code for (written through the debugger,
; or an installed mode whose block is not the one in the wristapp area)
; falls back to the time of day instead of calling through an ACB that holds
; no routine of ours.
core_check_mode:
        LD A, [CORE_CURRENT_MODE]
        CP A, BUILT_IN_MODES
        JRS C, @ok
        CP A, MODE_SLOTS
        JRS NC, @time
        CP A, [APP_LOADED_MODE]
        JRS Z, @ok
@time:  LD A, MODE_TIME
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
