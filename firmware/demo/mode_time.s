; Mode 0, the time of day: "TIME" on the matrix and HH MM SS on the digits,
; the separators lit in the first half of each second. MODE goes on to the
; chronograph. Its one state is 0.

time_state_manager:
        LD A, [CORE_CURRENT_EVENT]
        CP A, EVENT_STATE_ENTRY
        JRS Z, @entry
        CP A, EVENT_MODE_PRESS
        JRS NZ, @done
        CARL core_next_mode
        RET
@entry: LD HL, time_banner
        CARL lcd_banner
@done:  RET

time_refresh:
        LD IX, LCD_DIGITS
        LD A, [TOD_HOURS]
        CARL lcd_bcd_pair
        LD A, [TOD_MINUTES]
        CARL lcd_bcd_pair
        LD A, [TOD_SECONDS]
        CARL lcd_bcd_pair
        LD A, SEPARATOR_DOTS
        BIT [BR:SFR_CLOCK_COUNT], CLOCK_SECOND_HALF
        JRS Z, @separators
        LD A, 0
@separators:
        CARL lcd_separators
        ; The stopwatch picture tells that the chronograph runs meanwhile.
        LD A, 0
        CARL chrono_running
        JRS NZ, @icon
        LD A, CHRONO_ICON
@icon:  CARL lcd_chrono_icon
        RET

time_banner:
        .db "TIME", 0
