-- A test of the sample wristapp Hello: install it, let the loaded notice
-- run out, press MODE twice (the chronograph, then Hello) and read the face.
--
--   build/orvane-cli build/firmware/demo.bin \
--     --script examples/scripts/wristapp_test.lua -- build/examples/wristapps

local folder = arg[1] or 'build/examples/wristapps'
local failed = false
local function check(what, ok)
  print((ok and 'ok   ' or 'FAIL ') .. what)
  failed = failed or not ok
end

-- The face's main dot matrix as rows of '#' and '.'.
local function matrix()
  local rows = {}
  for y = 0, 10 do
    local row = {}
    for x = 0, 41 do row[#row + 1] = orvane.dot(x, y) and '#' or '.' end
    rows[#rows + 1] = table.concat(row)
  end
  return rows
end

orvane.add_wristapp(folder .. '/hello.app')
orvane.load_wristapps()
orvane.run_ms(5000)                  -- the notice counts its four seconds
for _ = 1, 2 do
  orvane.tap('MODE')
  orvane.run_ms(400)
end
local grid = orvane.current_wristapp()
check('MODE twice reaches mode 2', grid.mode == 2)
check('its code is valid', grid[14].value == 'Valid')
local banner = matrix()
check('its banner is on the face', table.concat(banner):find('#') ~= nil)
orvane.run_ms(1500)                  -- a second later it greets the world
check('then the face changes', table.concat(matrix()) ~= table.concat(banner))
print(orvane.lcd_text())
os.exit(failed and 1 or 0)
