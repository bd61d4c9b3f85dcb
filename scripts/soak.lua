-- A request-response soak: sends the request again and again, waits for the answer each time and
-- counts the answers that came in time and the rounds that got none. Every 100 rounds and at the
-- end it prints the counts; each failure is logged in the receive area, where it happened.

local request = REQUEST or "AT\r"
local answer = ANSWER or "OK"      -- plain text the device's answer holds
local rounds = ROUNDS or 1000      -- 0: until stopped
local timeout_ms = TIMEOUT_MS or 1000
local gap_ms = GAP_MS or 100       -- between an answer and the next request

local answered, failed, round = 0, 0, 0

local function report()
  print(("%d rounds: %d answered, %d failed"):format(round, answered, failed))
end

while rounds == 0 or round < rounds do
  round = round + 1
  send(request)
  local got, why = expect(answer, timeout_ms)
  if got then
    answered = answered + 1
  else
    failed = failed + 1
    log(("round %d: no answer (%s)"):format(round, why))
    if why == "port closed" then break end
  end
  if round % 100 == 0 then report() end
  sleep(gap_ms)
end
report()
