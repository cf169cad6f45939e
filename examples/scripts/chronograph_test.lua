-- A test of the demo firmware's chronograph, as a user would press it:
-- MODE reaches the chronograph, START starts it, START stops it, and the
-- digits show the time it ran. The exit status says whether it passed.
--
--   build/orvane-cli build/firmware/demo.bin --script examples/scripts/chronograph_test.lua

local function check(what, ok)
  print((ok and 'ok   ' or 'FAIL ') .. what)
  if not ok then os.exit(1) end
end

orvane.run_ms(300)                  -- the watch starts in the time of day
orvane.tap('MODE')
orvane.run_ms(300)
check('MODE shows the chronograph', orvane.current_wristapp().mode == 1)
check('it starts at zero', orvane.digits() == '000000')

orvane.tap('START')
orvane.run_ms(2500)
orvane.tap('START')
orvane.run_ms(300)
-- Minutes, seconds, hundredths: 2.5 s and the tap's 100 ms, give or take.
local digits = orvane.digits()
print('the chronograph shows ' .. digits)
local seconds = tonumber(digits:sub(3, 4)) + tonumber(digits:sub(5, 6)) / 100
check('it ran 2.5 to 2.7 s', digits:sub(1, 2) == '00' and seconds >= 2.5 and seconds <= 2.7)

orvane.run_ms(1000)
check('stopped, it keeps its time', orvane.digits() == digits)
os.exit(0)
