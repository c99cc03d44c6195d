-- Recursive calls: fib(32).
local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end
local r = fib(32)
assert(r == 2178309, "fib(32) gave " .. r)
print("trace:ok," .. r)
