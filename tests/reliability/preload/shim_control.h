#pragma once
// The fault shim's settings for a test program that has its calls linked in, so that they stand in
// front of the C library's for the program's own code as they do for a run they are preloaded
// into (where the environment sets them, fault_shim.cpp).

namespace shim {

// One operation on one file fails once with `error`, as TORVEL_FAULT_OP, TORVEL_FAULT_FILE,
// TORVEL_FAULT_ERRNO, TORVEL_FAULT_AFTER and TORVEL_FAULT_SKIP set it.
void Arm(const char* op, const char* file, int error, long after = 0, long skip = 0);

// Every write to the file (or one of its temporary files) takes at most three bytes, and every
// other one is interrupted (EINTR) before it takes any.
void ChopWrites(const char* file);

// Called before every call that touches a file, with its name ("open", "write", "fsync", ...) and
// the path it names or the path of its descriptor.
void OnCall(void (*hook)(const char* op, const char* path));

// From now on, after each call that changes what a power failure would leave, a copy of the
// current folder as such a failure leaves it goes into dir/0001, dir/0002, ... (TORVEL_CRASH_DIR);
// nullptr stops it.
void TakeCopiesInto(const char* dir);

// Whether the fault fired; how many writes were chopped or interrupted.
bool Fired();
long ChoppedWrites();

// No fault, no chopping, no hook, no copies.
void Disarm();

}  // namespace shim
