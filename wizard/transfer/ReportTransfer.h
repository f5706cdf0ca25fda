#pragma once
// The report transfer lives in the component model now; this header only
// forwards to it for the files that still include it here.

#include "model/ReportTransfer.h"
