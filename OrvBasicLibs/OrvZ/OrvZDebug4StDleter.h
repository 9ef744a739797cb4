// Empty common base of the owning holders (OrvZStDeleter and its copying forms), so that every
// holder in a memory dump or a debugger shows one recognisable base.
#pragma once

class OrvZDebug4StDleter {};
