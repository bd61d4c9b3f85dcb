// What the benchmarks measure of their own process, per system: CPU time (the whole process's
// and the calling thread's) and memory (resident now, and the peak since it was last reset).
#pragma once

namespace bench {

double ProcessCpuSeconds();
// The calling thread's own CPU seconds.
double ThreadCpuSeconds();
// Resident memory now, in KB.
long ResidentKb();
// The most resident memory since ResetPeakMemory, in KB. Windows cannot reset its peak: there
// it is the peak since the process started.
long PeakResidentKb();
void ResetPeakMemory();

}  // namespace bench
