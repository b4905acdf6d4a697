// The count of allocations the display test program has made (operator new is counted in m_display_test.cpp).
#pragma once

long DisplayTestAllocations();
