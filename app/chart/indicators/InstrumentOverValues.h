#pragma once

#include <cstdint>

namespace vizevod {

// The overbought and oversold level lines of an oscillator.
class InstrumentOverValues {
public:
    void setLevels(int32_t overbought, int32_t oversold) {
        m_overbought = overbought;
        m_oversold = oversold;
    }
    void setColors(uint32_t overbought, uint32_t oversold) {
        m_overboughtColor = overbought;
        m_oversoldColor = oversold;
    }
    void setVisibility(bool overbought, bool oversold) {
        m_overboughtVisible = overbought;
        m_oversoldVisible = oversold;
    }
    void setWidths(float overbought, float oversold) {
        m_overboughtWidth = overbought;
        m_oversoldWidth = oversold;
    }
    bool overboughtVisible() const { return m_overboughtVisible; }
    bool oversoldVisible() const { return m_oversoldVisible; }
    int32_t overbought() const { return m_overbought; }
    int32_t oversold() const { return m_oversold; }
    float overboughtWidth() const { return m_overboughtWidth; }
    float oversoldWidth() const { return m_oversoldWidth; }
    uint32_t overboughtColor() const { return m_overboughtColor; }
    uint32_t oversoldColor() const { return m_oversoldColor; }

private:
    bool m_overboughtVisible = true;
    bool m_oversoldVisible = true;
    int32_t m_overbought = 0;
    int32_t m_oversold = 0;
    float m_overboughtWidth = 0.0f;
    float m_oversoldWidth = 0.0f;
    uint32_t m_overboughtColor = 0;
    uint32_t m_oversoldColor = 0;
};

} // namespace vizevod
