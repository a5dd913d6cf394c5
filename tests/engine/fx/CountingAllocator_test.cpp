// The counting operator new for this test executable (see AllocationCounter).
#include "support/AllocationCounterImpl.h"
