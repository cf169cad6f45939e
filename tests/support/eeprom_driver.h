// The EEPROM driver of the watch, in S1C88 assembly: P00 is the data line
// (driven through its latch while an output, released by making it an
// input), 0xFF74 bit 2 the clock line and 0xFF75 bit 0 the chip's power. It
// writes five bytes sequentially at 0x7FFE (wrapping to 0x0000), reads them
// back at random into RAM 0xF010 and counts missing acknowledges at 0xF000.
#pragma once

#include <string>
#include <string_view>

namespace orvane::testing {

// `after_start` runs after the stack and BR are set; `when_done` follows the
// label `done`, reached after the read (by default it stays there).
inline std::string EepromDriverProgram(std::string_view after_start = "",
                                       std::string_view when_done = "        JRS done") {
  return std::string(R"(
nacks   .equ 0xF000
readback .equ 0xF010
        .org 0
        .dw start
        .org 0x100
start:  LD SP, 0xF800
        LD BR, 0xFF
)" + std::string(after_start) + R"(
        OR [BR:0x75], 0x01      ; EEPROM power on
        ; Sequential write of the message at 0x7FFE: it wraps to 0x0000.
        CARL i2c_start
        LD A, 0xA0
        CARL i2c_send
        LD A, 0x7F
        CARL i2c_send
        LD A, 0xFE
        CARL i2c_send
        LD IX, message
@next:  LD A, [IX]
        CARL i2c_send
        INC IX
        CP IX, message_end
        JRS NZ, @next
        CARL i2c_stop
        ; Random read: the address in a write, then a repeated start.
        CARL i2c_start
        LD A, 0xA0
        CARL i2c_send
        LD A, 0x7F
        CARL i2c_send
        LD A, 0xFE
        CARL i2c_send
        CARL i2c_start
        LD A, 0xA1
        CARL i2c_send
        LD IY, readback
@read:  CARL i2c_recv
        LD [IY], A
        INC IY
        CP IY, readback + (message_end - message)
        JRS Z, @last
        CARL i2c_ack
        JRS @read
@last:  CARL i2c_nack
        CARL i2c_stop
done:
)" + std::string(when_done) + R"(

message: .db 0x12, 0x34, 0x56, 0x78, 0x9A
message_end:

; SDA high then SCL high, then SDA falls: a START (also a repeated one).
i2c_start:
        LD [BR:0x62], 0xFF
        OR [BR:0x60], 0x01
        OR [BR:0x74], 0x04
        LD [BR:0x62], 0xFE
        AND [BR:0x74], 0xFB
        RET

; SDA low then SCL high, then SDA rises: a STOP.
i2c_stop:
        LD [BR:0x62], 0xFE
        OR [BR:0x60], 0x01
        OR [BR:0x74], 0x04
        LD [BR:0x62], 0xFF
        RET

; Sends A, most significant bit first; counts a missing acknowledge.
i2c_send:
        OR [BR:0x60], 0x01
        LD B, 8
@bit:   SLL A
        JRS C, @one
        LD [BR:0x62], 0xFE
        JRS @clock
@one:   LD [BR:0x62], 0xFF
@clock: OR [BR:0x74], 0x04
        AND [BR:0x74], 0xFB
        DJR NZ, @bit
        AND [BR:0x60], 0xFE     ; release SDA: the chip acknowledges
        OR [BR:0x74], 0x04
        LD A, [BR:0x62]
        AND [BR:0x74], 0xFB
        AND A, 0x01
        JRS Z, @acked
        LD HL, nacks
        INC [HL]
@acked: RET

; Receives a byte into A, most significant bit first.
i2c_recv:
        AND [BR:0x60], 0xFE     ; the chip drives SDA
        LD B, 8
        LD A, 0
@bit:   OR [BR:0x74], 0x04
        SLA A
        BIT [BR:0x62], 0x01
        JRS Z, @zero
        OR A, 0x01
@zero:  AND [BR:0x74], 0xFB
        DJR NZ, @bit
        RET

; The acknowledge slot after a received byte: SDA low for more, released
; for the last.
i2c_ack:
        LD [BR:0x62], 0xFE
        OR [BR:0x60], 0x01
        JRS i2c_pulse
i2c_nack:
        AND [BR:0x60], 0xFE
i2c_pulse:
        OR [BR:0x74], 0x04
        AND [BR:0x74], 0xFB
        RET
)");
}

}  // namespace orvane::testing
