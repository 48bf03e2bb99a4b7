#include "platform/kits/DesktopLocationSource.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/glib/GLibMainContext.h"

namespace platform::kits {

unsigned DesktopLocationSource::accuracyLevelFor(double desiredAccuracy) {
    // GeoClue's levels: exact, street, neighbourhood, city, country.
    if (desiredAccuracy <= 10) {
        return 8;
    }
    if (desiredAccuracy <= 100) {
        return 6;
    }
    if (desiredAccuracy <= 1000) {
        return 5;
    }
    if (desiredAccuracy <= 10000) {
        return 4;
    }
    return 1;
}

void DesktopLocationSource::want(const LocationServiceRequest& request) {
    if (failed_ || (session_ && asked_ && asked_->accuracyLevel == request.accuracyLevel &&
                    asked_->distanceThreshold == request.distanceThreshold)) {
        return;
    }
    session_.reset();
    asked_ = request;
    const auto* module = LocationServiceModule::shared();
    const auto generation = std::make_shared<int>(0);
    generation_ = generation;
    const std::weak_ptr<int> current = generation;
    if (module == nullptr) {
        failed_ = true;
        RunLoop::main().post([this, current] {
            if (!current.expired()) {
                reports_.failed(LocationServiceFailure::unavailable);
            }
        });
        return;
    }
    glib::integrateDefaultMainContext();
    // Replies come from inside the module's own callbacks: they are handled after those return,
    // so that handling one may end the session.
    session_ =
        module->start(request, {[this, current](const Location& fix) {
                                    RunLoop::main().post([this, current, fix] {
                                        if (!current.expired()) {
                                            reports_.fixed(fix);
                                        }
                                    });
                                },
                                [this, current](LocationServiceFailure failure, const std::string& why) {
                                    consoleLine("LocationManager: the desktop's location service: " + why);
                                    RunLoop::main().post([this, current, failure] {
                                        if (current.expired()) {
                                            return;
                                        }
                                        failed_ = true;
                                        session_.reset();
                                        reports_.failed(failure);
                                    });
                                }});
}

void DesktopLocationSource::stop() {
    session_.reset();
    asked_.reset();
    generation_.reset();
    failed_ = false;
}

} // namespace platform::kits
