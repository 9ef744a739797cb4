// The point-set mesh transform of 3D points (colour points of the L*a*b* transform stage).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZMeshTransformBase.h"
#include "OrvBasicLibs/OrvZ/OrvZVector3.h"

class OrvZMeshTransform3D : public OrvZMeshTransformBase<OrvZVector3, 3> {
 public:
  OrvZMeshTransform3D();
  ~OrvZMeshTransform3D() override;
};
