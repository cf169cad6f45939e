; The serial EEPROM, driven bit by bit on its two-wire bus: the clock line is
; 0xFF74 bit 2, the data line is pin P00. The firmware never drives the data
; line high: it sends a 1 by letting go of the line (P00 an input, the line
; then reads high) and a 0 by making P00 an output, whose latch holds 0. The
; chip can then pull the line low whenever it acknowledges or sends a 0.
;
; The chip is powered only for the length of a transfer; it needs no time
; to write, so its power goes off right after the STOP.

EEPROM_WRITE        .equ 0xA0       ; control byte: device code 1010, chip 0, write
EEPROM_READ         .equ 0xA1       ; the same, read

; Writes B bytes from IX to EEPROM address HL. C set when the chip did not
; acknowledge.
eeprom_write:
        CARL eeprom_address
        JRS C, @end
@byte:  LD A, [IX]
        CARL i2c_send
        JRS C, @end
        INC IX
        DJR NZ, @byte
@end:   CARL eeprom_finish
        RET

; Reads B bytes (at least one) from EEPROM address HL to IX; changes IY.
eeprom_read:
        LD A, B
        LD B, 0
        LD IY, BA
; Reads IY bytes (at least one) from EEPROM address HL to IX: the address is
; written, then a repeated START turns the transfer into a read. C set when
; the chip did not acknowledge.
eeprom_read_block:
        CARL eeprom_address
        JRS C, @end
        CARL i2c_start
        LD A, EEPROM_READ
        CARL i2c_send
        JRS C, @end
@byte:  CARL i2c_receive
        LD [IX], A
        INC IX
        DEC IY                  ; Z when that was the last
        JRS Z, @last
        CARL i2c_ack
        JRS @byte
@last:  CARL i2c_nack           ; no acknowledge: that was the last byte
        AND SC, ~FLAG_C
@end:   CARL eeprom_finish
        RET

; Powers the chip up and opens a write to the address in HL. C set when the
; chip did not acknowledge.
eeprom_address:
        OR [BR:SFR_EEPROM_POWER], EEPROM_POWER_ON
        CARL i2c_start
        LD A, EEPROM_WRITE
        CARL i2c_send
        JRS C, @end
        LD A, H
        CARL i2c_send
        JRS C, @end
        LD A, L
        CARL i2c_send
@end:   RET

; STOP, then the chip's power off. Keeps C.
eeprom_finish:
        PUSH SC
        CARL i2c_stop
        AND [BR:SFR_EEPROM_POWER], ~EEPROM_POWER_ON
        POP SC
        RET

; START: the data line falls while the clock is high. Also a repeated START
; after a byte, when the clock is low.
i2c_start:
        AND [BR:SFR_P0_DIRECTION], ~EEPROM_SDA  ; data high
        OR [BR:SFR_EEPROM_CLOCK], EEPROM_SCL    ; clock high
        OR [BR:SFR_P0_DIRECTION], EEPROM_SDA    ; data low: START
        AND [BR:SFR_EEPROM_CLOCK], ~EEPROM_SCL  ; clock low for the first bit
        RET

; STOP: the data line rises while the clock is high; the bus is then idle.
i2c_stop:
        OR [BR:SFR_P0_DIRECTION], EEPROM_SDA    ; data low while the clock is low
        OR [BR:SFR_EEPROM_CLOCK], EEPROM_SCL
        AND [BR:SFR_P0_DIRECTION], ~EEPROM_SDA  ; data high: STOP
        RET

; Sends A, most significant bit first, each bit set while the clock is low.
; The chip acknowledges by holding the data line low through a ninth clock.
; C set when it did not.
i2c_send:
        PUSH B
        LD B, 8
@bit:   SLA A
        JRS C, @one
        OR [BR:SFR_P0_DIRECTION], EEPROM_SDA
        JRS @clock
@one:   AND [BR:SFR_P0_DIRECTION], ~EEPROM_SDA
@clock: OR [BR:SFR_EEPROM_CLOCK], EEPROM_SCL
        AND [BR:SFR_EEPROM_CLOCK], ~EEPROM_SCL
        DJR NZ, @bit
        AND [BR:SFR_P0_DIRECTION], ~EEPROM_SDA
        OR [BR:SFR_EEPROM_CLOCK], EEPROM_SCL
        LD A, [BR:SFR_P0_DATA]
        AND [BR:SFR_EEPROM_CLOCK], ~EEPROM_SCL
        POP B
        SRL A                   ; the data line into C: 1 = no acknowledge
        RET

; Receives a byte into A, most significant bit first, each bit read while
; the clock is high.
i2c_receive:
        PUSH B
        AND [BR:SFR_P0_DIRECTION], ~EEPROM_SDA  ; the chip drives the line
        LD B, 8
        LD A, 0
@bit:   OR [BR:SFR_EEPROM_CLOCK], EEPROM_SCL
        SLA A
        BIT [BR:SFR_P0_DATA], EEPROM_SDA
        JRS Z, @zero
        OR A, 1
@zero:  AND [BR:SFR_EEPROM_CLOCK], ~EEPROM_SCL
        DJR NZ, @bit
        POP B
        RET

; The ninth clock after a received byte: the data line held low asks for
; another byte, released it ends the read.
i2c_ack:
        OR [BR:SFR_P0_DIRECTION], EEPROM_SDA
        JRS i2c_ninth_clock
i2c_nack:
        AND [BR:SFR_P0_DIRECTION], ~EEPROM_SDA
i2c_ninth_clock:
        OR [BR:SFR_EEPROM_CLOCK], EEPROM_SCL
        AND [BR:SFR_EEPROM_CLOCK], ~EEPROM_SCL
        RET
