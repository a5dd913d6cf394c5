// The counting operator new for this test executable (see AllocationCounter),
// alone in its file.
#include "support/AllocationCounterImpl.h"
