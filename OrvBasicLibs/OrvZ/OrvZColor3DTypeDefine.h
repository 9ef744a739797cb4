// Holder of the 3D colour-map enumerations. Classes that use those names derive from it; it adds no
// data and no operations. The enumerations arrive with the 3D colour mapping.
#pragma once

class OrvZColor3DTypeDefine {};
