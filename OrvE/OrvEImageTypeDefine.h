// Holder of the developing engine's image-type enumerations. Classes that use those names derive
// from it; it adds no data and no operations. The enumerations arrive with the engine's image
// servers.
#pragma once

class OrvEImageTypeDefine {};
