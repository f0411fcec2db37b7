/*
 * One function-local static, made on its first call and shared by every caller.
 */
#include "core/Globals.h"

ProgramValues& globals()
{
    static ProgramValues values;
    return values;
}
