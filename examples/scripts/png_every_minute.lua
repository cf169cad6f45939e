-- Saves a PNG picture of the face at every whole minute of watch time, from
-- the refresh points of the run (on_frame runs there, headless too).
--
--   build/orvane-cli build/firmware/demo.bin \
--     --script examples/scripts/png_every_minute.lua -- 3 faces

local minutes = tonumber(arg[1] or '3')
local prefix = arg[2] or 'face'
local next_minute = 1
local written = {}

orvane.on_frame(function(time_ms)
  if time_ms >= next_minute * 60000 then
    local file = string.format('%s-%03d.png', prefix, next_minute)
    orvane.lcd_png(file)
    written[#written + 1] = file
    next_minute = next_minute + 1
  end
end)
orvane.run_ms(minutes * 60000 + 100)

for _, file in ipairs(written) do
  local f = assert(io.open(file, 'rb'))
  assert(f:read(4) == '\137PNG', file .. ' is not a PNG picture')
  f:close()
  print('wrote ' .. file)
end
if #written ~= minutes then
  print(string.format('wrote %d pictures, not %d', #written, minutes))
  os.exit(1)
end
