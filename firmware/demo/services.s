; The services of the table at SERVICE_TABLE, for wristapps and the periodic
; task; their registers in and out, and what they keep, are described with
; the table's addresses in wristapp.inc. Each keeps the registers it does
; not return a value in, and sets BR to the SFR page for the routines it
; calls, whatever BR the caller left.

svc_text:
        PUSH_ALL
        LD BR, SFR_PAGE
        CARL lcd_banner
        POP_ALL
        RET

svc_digits:
        PUSH_ALL
        LD IX, LCD_DIGITS
        LD B, 3
@pair:  LD A, [HL]
        PUSH HL
        PUSH B
        CARL lcd_bcd_pair
        POP B
        POP HL
        INC HL
        DJR NZ, @pair
        POP_ALL
        RET

svc_indicator:
        PUSH_ALL
        CP A, INDICATOR_COUNT
        JRS NC, @done
        LD L, A
        LD A, INDICATOR_ENTRY
        MLT
        ADD HL, indicator_bits
        LD IX, [HL]             ; the LCD RAM byte
        INC HL
        INC HL
        LD A, [HL]              ; its bit
        LD HL, IX
        CP B, 0
        JRS Z, @off
        OR [HL], A
        JRS @done
@off:   CPL A
        AND [HL], A
@done:  POP_ALL
        RET

svc_beep:
        PUSH_ALL
        LD BR, SFR_PAGE
        CARL buzzer_shot
        POP_ALL
        RET

svc_time:
        LD H, [TOD_HOURS]
        LD L, [TOD_MINUTES]
        LD A, [TOD_SECONDS]
        RET

svc_eeprom_read:
        PUSH_ALL
        LD BR, SFR_PAGE
        CP B, 0
        JRS Z, @none
        CARL eeprom_read
        JRS @end
@none:  AND SC, ~FLAG_C
@end:   POP_ALL
        RET

svc_eeprom_write:
        PUSH_ALL
        LD BR, SFR_PAGE
        CP B, 0
        JRS Z, @none
        CARL eeprom_write
        JRS @end
@none:  AND SC, ~FLAG_C
@end:   POP_ALL
        RET

svc_next_mode:
        PUSH A
        LD A, 1
        LD [MODE_REQUESTED], A
        POP A
        RET

svc_app_data:
        PUSH BA
        LD A, [CORE_CURRENT_MODE]
        LD L, A
        LD A, ACB_SIZE
        MLT
        ADD HL, ACB_TABLE + ACB_ASD
        LD IX, [HL]
        ADD HL, ACB_DATABASE - ACB_ASD
        LD HL, [HL]
        POP BA
        RET

; Per indicator of SVC_INDICATOR: its LCD RAM byte and bit.
INDICATOR_ENTRY     .equ 3
indicator_bits:
        .dw 0xF801
        .db 0x08                ; "L" of LAP: page 0, column 1, bit 3
        .dw 0xF801
        .db 0x04                ; "A": bit 2
        .dw 0xF801
        .db 0x01                ; "P": bit 0
        .dw 0xF901
        .db 0x01                ; looped arrow: page 1, column 1, bit 0
        .dw 0xF901
        .db 0x02                ; hourglass: bit 1
        .dw 0xF901
        .db 0x04                ; small triangle: bit 2
        .dw LCD_ICONS_TOP
        .db CHRONO_ICON         ; stopwatch: bit 3
        .dw 0xFA01
        .db 0x02                ; crescent moon: page 2, column 1, bit 1
        .dw 0xFA01
        .db 0x20                ; alarm clock: bit 5
        .dw 0xF800
        .db 0x02                ; musical note: page 0, column 0, bit 1
        .dw LCD_SEPARATOR_LEFT
        .db SEPARATOR_DOTS
        .dw LCD_SEPARATOR_RIGHT
        .db SEPARATOR_DOTS
