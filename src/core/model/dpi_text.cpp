/*
 * Formats the sensor's DPI rule result for a stage value as decimal text, or gives empty text when
 * there is none.
 */
#include "model/dpi_text.h"

#include "model/sensor_catalogue.h"

namespace mousecfg {

std::string DpiText(std::int32_t sensor_id, std::int32_t value) {
    const SensorRow* sensor = FindSensor(sensor_id);
    return sensor && sensor->dpi ? std::to_string(sensor->dpi(value)) : std::string();
}

} // namespace mousecfg
