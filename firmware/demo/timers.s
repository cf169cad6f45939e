; The timers: the clock timer's 1 Hz flag keeps the time of day and brings
; the second to the periodic task and an installed mode, its 2 Hz flag wakes
; the watch to blink the separators, and the stopwatch's 1 Hz flag
; counts the chronograph's seconds (its 100 Hz flag only wakes the watch to
; redraw the hundredths).

; Takes the timer flags that are up and acknowledges exactly those.
;
; Both kinds of flag share 0xFF24 and follow different write rules: a 1
; written to a clock-timer flag clears it, while the stopwatch flags take the
; value written. One AND of the register with a mask does both at once, in a
; single read-modify-write, so a flag raised after the first look is left
; for the next wake-up instead of being lost:
;   - clock-timer flags seen: written 1, acknowledged; those not seen are
;     written 0 and kept, provided some 1 is written among bits 3-0;
;   - FMT8 and FMT32 (unused) are always in the mask: they are set whenever
;     FMT1 or FMT2 is, so a flag that arrives after the look always comes
;     with a 1 to write;
;   - stopwatch flags seen: written 0, cleared; those not seen are kept.
timers_poll:
        LD A, [BR:SFR_TIMER_FLAGS]
        LD [TIMER_FLAGS_SEEN], A
        LD B, A
        AND B, FMT1 | FMT2
        CPL A
        AND A, STOPWATCH_FLAGS
        OR A, B
        OR A, FMT8 | FMT32
        LD HL, 0xFF00 + SFR_TIMER_FLAGS
        AND [HL], A

        LD A, [TIMER_FLAGS_SEEN]
        BIT A, FMT1
        JRS Z, @no_second
        CARL tod_tick
        ; Only the task or an installed mode wants the second: TASK_LOADED
        ; or a mode from BUILT_IN_MODES up makes the OR reach past 1.
        LD A, [TASK_READY]
        OR A, [CORE_CURRENT_MODE]
        CP A, BUILT_IN_MODES
        CARL NC, core_second
@no_second:
        LD A, [TIMER_FLAGS_SEEN]
        BIT A, FSW1
        JRS Z, @done
        CARL chrono_tick
@done:  RET

; One second of the time of day: 59 seconds roll over into the minutes, 59
; minutes into the hours and 23 hours to 0. A value out of range (written
; through the debugger) rolls over the same way.
tod_tick:
        LD HL, TOD_SECONDS
        LD B, 0x60
        CARL bcd_step
        JRS NC, @done
        LD HL, TOD_MINUTES
        LD B, 0x60
        CARL bcd_step
        JRS NC, @done
        LD HL, TOD_HOURS
        LD B, 0x24
        CARL bcd_step
@done:  RET

; Adds one to the packed BCD byte at HL. When it reaches the limit in B it
; becomes 0 and C is set; otherwise C is clear.
bcd_step:
        LD A, [HL]
        OR SC, FLAG_DECIMAL
        ADD A, 1
        AND SC, ~FLAG_DECIMAL
        CP A, B
        JRS NC, @over
        LD [HL], A
        AND SC, ~FLAG_C
        RET
@over:  LD [HL], 0
        OR SC, FLAG_C
        RET
