// The counting operator new for this test executable (see AllocationCounter),
// alone in its file: next to inlined allocations GCC mistakes the replacement
// for a mismatched new/delete pair and warns.
#include "support/AllocationCounterImpl.h"
