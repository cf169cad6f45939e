-- Stops the watch when its stack pointer goes below a bound, and shows how
-- it got there: the registers and the call stack. As a test, the exit
-- status is 1 when the bound was crossed. The demo firmware's stack grows
-- down from F69E to F620, the lowest byte it may use (below lies the
-- periodic task's code), which is the bound unless one is given.
--
--   build/orvane-cli build/firmware/demo.bin \
--     --script examples/scripts/stack_bound.lua -- F620 10000

local bound = tonumber(arg[1] or 'F620', 16)
local ms = tonumber(arg[2] or '10000')

-- SP below the bound, anywhere in RAM: a breakpoint takes it on the tick it
-- happens.
orvane.add_breakpoint{name = 'deep', {reg = 'SP', low = 0xF000, high = bound - 1}}
local deepest = 0xFFFF
orvane.on_frame(function() deepest = math.min(deepest, orvane.regs().sp) end)

-- Press the buttons now and then while it runs.
local buttons = {'MODE', 'START', 'START', 'STOP', 'MODE'}
local why
for i = 1, ms // 500 do
  if i % 3 == 0 then orvane.tap(buttons[(i // 3 - 1) % #buttons + 1]) end
  why = orvane.run_ms(500)
  if why ~= 'done' then break end
end

if why == 'breakpoint' then
  local r = orvane.regs()
  print(string.format('SP went below %04X: SP=%04X at PC=%04X, %.3f ms', bound, r.sp, r.pc,
                      orvane.time_ms()))
  for _, frame in ipairs(orvane.call_stack()) do print('  ' .. frame.text) end
  os.exit(1)
end
print(string.format('SP stayed at or above %04X for %d ms (lowest seen at a refresh: %04X)',
                    bound, ms, deepest))
