; The buttons. The K0 comparison levels follow the buttons' levels, so every
; change of a button, press or release, raises the key interrupt: a press
; because the pin leaves 1, the release because it then leaves 0.
;
; L lights the lamp while it is held. MODE, STOP/RESET and START/SPLIT
; become press and release events for the running mode. Every press beeps.

keys_poll:
        ; Acknowledged before the buttons are read, so that a button moving
        ; after the read raises the interrupt again.
        LD [BR:SFR_KEY_FLAGS], KEY_FLAGS_ALL
@read:  LD A, [BR:SFR_K0_INPUT]
        AND A, KEYS_USED
        LD B, A
        XOR A, [KEYS_LAST]
        JRS Z, @done
        LD [KEYS_CHANGED], A
        LD A, B
        LD [KEYS_LAST], A
        OR A, ~KEYS_USED        ; pins not used stay at their reset level
        LD [BR:SFR_K0_COMPARE], A
        CARL key_light
        LD B, KEY_MODE
        LD H, EVENT_MODE_PRESS
        CARL key_event
        LD B, KEY_STOP
        LD H, EVENT_STOP_PRESS
        CARL key_event
        LD B, KEY_START
        LD H, EVENT_START_PRESS
        CARL key_event
        ; A button that moved between the read and the new comparison level
        ; raised nothing: read again until the levels stand still.
        JRS @read
@done:  RET

; The lamp follows L.
key_light:
        LD A, [KEYS_CHANGED]
        AND A, KEY_LIGHT
        JRS Z, @done
        LD A, [KEYS_LAST]
        AND A, KEY_LIGHT
        JRS NZ, @up
        OR [BR:SFR_R3], R33_LAMP
        CARL beep
        RET
@up:    AND [BR:SFR_R3], ~R33_LAMP
@done:  RET

; The button in B, if it moved: its press event H, or its release event,
; goes to the queue.
key_event:
        LD A, [KEYS_CHANGED]
        AND A, B
        JRS Z, @done
        LD A, [KEYS_LAST]
        AND A, B
        LD A, H
        JRS Z, @down
        OR A, EVENT_RELEASE
        CARL core_post_event
        RET
@down:  CARL core_post_event
        CARL beep
@done:  RET

; A short one-shot beep; it ends by itself after 31 ms.
beep:
        LD A, BEEP_TONE
        LD B, 0
; A one shot of the buzzer at tone A (0-7), short (31 ms) with B = 0, long
; (125 ms) otherwise.
buzzer_shot:
        AND A, 7
        LD [BR:SFR_BUZZER_TONE], A
        LD A, BUZZER_ONE_SHOT | BUZZER_ENVELOPE_RESET
        CP B, 0
        JRS Z, @start
        OR A, BUZZER_LONG_SHOT
@start: LD [BR:SFR_BUZZER_CONTROL], A
        RET
