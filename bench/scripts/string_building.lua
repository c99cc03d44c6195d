-- Building text: two hundred thousand appends, then the length and a
-- sample of the result.
local parts = {}
for i = 0, 199999 do
  parts[#parts + 1] = tostring(i % 10)
  parts[#parts + 1] = ","
end
local s = table.concat(parts)
assert(#s == 400000 and s:sub(19, 22) == "9,0,", "text gave " .. #s)
print("trace:ok," .. #s)
