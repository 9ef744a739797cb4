#include "OrvBasicLibs/OrvZ/OrvZMeshTransform3D.h"

// The template is instantiated once here for the 3D transform.
template class OrvZMeshTransformBase<OrvZVector3, 3>;

OrvZMeshTransform3D::OrvZMeshTransform3D() = default;

OrvZMeshTransform3D::~OrvZMeshTransform3D() = default;
