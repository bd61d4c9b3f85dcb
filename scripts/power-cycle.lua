-- A power-cycle loop on DTR: with DTR wired to the board's power (a relay, or a supply's enable
-- input), drops DTR, waits, raises it and waits for the board to boot, again and again. Counts
-- the boots that came in time and logs the ones that did not.

local cycles = CYCLES or 100
local off_ms = OFF_MS or 2000
local boot_text = BOOT_TEXT or "login:"  -- plain text a booted board shows
local boot_ms = BOOT_MS or 60000

local booted, failed = 0, 0
for cycle = 1, cycles do
  assert(dtr(false))  -- power off; a port without modem lines fails here
  sleep(off_ms)
  assert(dtr(true))   -- power on
  local got, why = expect(boot_text, boot_ms)
  if got then
    booted = booted + 1
  else
    failed = failed + 1
    log(("cycle %d: no %q (%s)"):format(cycle, boot_text, why))
    if why == "port closed" then break end
  end
  print(("cycle %d: %d booted, %d failed"):format(cycle, booted, failed))
end
