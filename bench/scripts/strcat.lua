-- Growing one string by concatenation in a loop: thirty thousand steps.
local s = ""
for i = 0, 29999 do
  s = s .. (i % 10)
end
assert(#s == 30000 and s:sub(11, 14) == "0123", "text gave " .. #s)
print("trace:ok," .. #s)
