/*
 * Outside Windows both console calls do nothing, as the terminal is already there.
 */
#include "app/parent_console.h"

void borrowParentConsole()
{}

void returnParentConsole()
{}
