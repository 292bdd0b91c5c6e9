// The symbol editor's preview: a black square with the grey outline of the symbol square (radius
// 16 units) and the symbol drawn in white through the same interpreter the chart uses.
#pragma once

#include <QWidget>

#include <cstdint>
#include <vector>

class CSymbolPreview : public QWidget {
    Q_OBJECT
public:
    explicit CSymbolPreview(QWidget* parent = nullptr);

    // The code list to draw; the preview repaints.
    void SetCodes(std::vector<int16_t> codes);
    const std::vector<int16_t>& Codes() const { return m_Codes; }

    static constexpr int kSide = 97;  // pixels: 96 across the symbol square, 3 per unit

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int16_t> m_Codes;
};
