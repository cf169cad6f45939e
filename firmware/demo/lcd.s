; Drawing on the face: the six digits, the two separators, the stopwatch
; picture, and text on the 42 x 11 main matrix in the font of font.s.

; Bars of a digit, by the byte that holds them.
BAR_UPPER_LEFT      .equ 0x02       ; byte A
BAR_LOWER_LEFT      .equ 0x08       ; byte A
BAR_TOP             .equ 0x01       ; byte B
BAR_MIDDLE          .equ 0x04       ; byte B
BAR_BOTTOM          .equ 0x10       ; byte B
BAR_UPPER_RIGHT     .equ 0x02       ; byte C
BAR_LOWER_RIGHT     .equ 0x08       ; byte C
BARS_ACROSS         .equ BAR_TOP | BAR_MIDDLE | BAR_BOTTOM
BARS_LEFT           .equ BAR_UPPER_LEFT | BAR_LOWER_LEFT
BARS_RIGHT          .equ BAR_UPPER_RIGHT | BAR_LOWER_RIGHT

CELL_WIDTH          .equ 6          ; a glyph and the gap after it; glyph rows
                                    ; 0-6 go on matrix rows 2-8

; Draws the packed BCD byte in A on two digits from IX; IX moves on past them.
lcd_bcd_pair:
        PUSH A
        SWAP A
        CARL lcd_digit
        POP A
        CARL lcd_digit
        RET

; Draws the low four bits of A as one digit at IX (0-9; anything else is
; blank) and moves IX on to the next digit.
lcd_digit:
        AND A, 0x0F
        LD B, A
        ADD A, A
        ADD A, B
        LD L, A                 ; three bytes a digit
        LD IY, digit_bars
        LD A, [IY+L]
        LD [IX], A
        INC L
        LD A, [IY+L]
        LD [IX+1], A
        INC L
        LD A, [IY+L]
        LD [IX+2], A
        ADD IX, DIGIT_STEP
        RET

; Both separators lit with A = SEPARATOR_DOTS, dark with A = 0.
lcd_separators:
        LD [LCD_SEPARATOR_LEFT], A
        LD [LCD_SEPARATOR_RIGHT], A
        RET

; The stopwatch picture shown with A = CHRONO_ICON, hidden with A = 0.
lcd_chrono_icon:
        LD HL, LCD_ICONS_TOP
        AND [HL], ~CHRONO_ICON
        OR [HL], A
        RET

; A mode's name: the text at HL alone on the main matrix.
lcd_banner:
        PUSH HL
        CARL lcd_clear_matrix
        POP HL
        CARL lcd_text
        RET

; The whole face dark: columns 0-44 of LCD RAM pages 0-2.
lcd_clear_face:
        LD HL, LCD_PAGE_0
        CARL @page
        LD HL, LCD_PAGE_1
        CARL @page
        LD HL, LCD_PAGE_2
@page:  LD B, FACE_COLUMNS
@column:
        LD [HL], 0
        INC HL
        DJR NZ, @column
        RET

lcd_clear_matrix:
        LD HL, LCD_MATRIX_TOP
        LD IX, LCD_MATRIX_BOTTOM
        LD B, MATRIX_COLUMNS
@next:  LD [HL], 0
        LD [IX], 0
        INC HL
        INC IX
        DJR NZ, @next
        RET

; Writes the zero-terminated text at HL centred on the main matrix. Text
; wider than the matrix starts at its left edge and is cut off at its right.
lcd_text:
        PUSH HL
        LD B, 0
@count: LD A, [HL]
        CP A, 0
        JRS Z, @counted
        INC B
        INC HL
        JRS @count
@counted:
        LD A, B
        LD L, A
        LD A, CELL_WIDTH
        MLT                     ; HL = the text's width and one gap
        LD A, 0
        CP HL, MATRIX_COLUMNS + 1
        JRS NC, @place
        LD B, L
        LD A, MATRIX_COLUMNS + 1
        SUB A, B
        SRL A
@place: LD [TEXT_COLUMN], A
        POP HL
@char:  LD A, [HL]
        CP A, 0
        JRS Z, @done
        PUSH HL
        CARL lcd_char
        POP HL
        INC HL
        LD A, [TEXT_COLUMN]
        CP A, MATRIX_COLUMNS
        JRS C, @char
@done:  RET

; Draws the character in A at TEXT_COLUMN, then the gap after it.
lcd_char:
        CARL glyph_load
        LD B, GLYPH_WIDTH
@column:
        PUSH B
        CARL glyph_take_column
        CARL matrix_column
        POP B
        DJR NZ, @column
        LD A, 0
        CARL matrix_column
        RET

; The glyph of the character in A into GLYPH_BUFFER, each row moved up so
; that the glyph's left column is bit 7. Capital letters and digits have
; glyphs, small letters take the capitals'; any other character is a blank
; cell.
glyph_load:
        LD IX, GLYPH_BUFFER
        LD B, GLYPH_ROWS
        CP A, 'a'
        JRS C, @capital
        SUB A, 'a' - 'A'
@capital:
        SUB A, 'A'
        CP A, FONT_LETTERS
        JRS C, @glyph
        ADD A, 'A' - '0'        ; back to the character, less '0'
        CP A, FONT_DIGITS
        JRS C, @digit
@blank: LD [IX], 0
        INC IX
        DJR NZ, @blank
        RET
@digit: ADD A, FONT_LETTERS     ; the digits follow the letters
@glyph:
        LD L, A
        LD A, GLYPH_ROWS
        MLT
        ADD HL, font
@row:   LD A, [HL]
        SLA A
        SLA A
        SLA A
        LD [IX], A
        INC HL
        INC IX
        DJR NZ, @row
        RET

; Takes the left column off the glyph in GLYPH_BUFFER: bit r of A is the dot
; of row r.
glyph_take_column:
        LD HL, GLYPH_BUFFER
        LD B, GLYPH_ROWS
        LD A, 0
@row:   SLA [HL]                ; the row's left dot into C
        RR A                    ; and into bit 7, the rows above moving down
        INC HL
        DJR NZ, @row
        SRL A                   ; row r from bit r + 1 to bit r
        RET

; One column of dots (bit r of A = glyph row r) at TEXT_COLUMN, which moves
; on by one. Columns past the matrix's right edge are not drawn.
matrix_column:
        LD B, A
        LD A, [TEXT_COLUMN]
        CP A, MATRIX_COLUMNS
        JRS NC, @next
        LD L, A
        LD IX, LCD_MATRIX_TOP
        LD A, B
        SLA A
        SLA A                   ; glyph rows 0-2 to matrix rows 2-4
        AND A, 0x1C
        LD [IX+L], A
        LD IX, LCD_MATRIX_BOTTOM
        LD A, B
        SRL A
        SRL A
        SRL A                   ; glyph rows 3-6 to matrix rows 5-8
        LD [IX+L], A
@next:  LD A, [TEXT_COLUMN]
        INC A
        LD [TEXT_COLUMN], A
        RET

; Bytes A, B and C of each digit. Codes 10-15 are not digits: blank.
digit_bars:
        .db BARS_LEFT,      BARS_ACROSS & ~BAR_MIDDLE, BARS_RIGHT        ; 0
        .db 0,              0,                         BARS_RIGHT        ; 1
        .db BAR_LOWER_LEFT, BARS_ACROSS,               BAR_UPPER_RIGHT   ; 2
        .db 0,              BARS_ACROSS,               BARS_RIGHT        ; 3
        .db BAR_UPPER_LEFT, BAR_MIDDLE,                BARS_RIGHT        ; 4
        .db BAR_UPPER_LEFT, BARS_ACROSS,               BAR_LOWER_RIGHT   ; 5
        .db BARS_LEFT,      BARS_ACROSS,               BAR_LOWER_RIGHT   ; 6
        .db 0,              BAR_TOP,                   BARS_RIGHT        ; 7
        .db BARS_LEFT,      BARS_ACROSS,               BARS_RIGHT        ; 8
        .db BAR_UPPER_LEFT, BARS_ACROSS,               BARS_RIGHT        ; 9
        .ds 6 * 3, 0
