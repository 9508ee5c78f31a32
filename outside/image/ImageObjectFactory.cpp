/*
 * Registers the image processor under its class id in one static factory, which the module
 * descriptor then exposes.
 */
#include "base/ModuleDescriptor.h"
#include "outside/image/ImageProcessor.h"

namespace {

class CImageObjectFactory : public CBasicObjectFactory {
public:
    CImageObjectFactory() { RegisterType<CImageProcessor>(CLASS_ID_IMAGE_PROCESSOR); }
};

CImageObjectFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("Image", IMAGE_MODULE_ID, theFactory, nullptr)
