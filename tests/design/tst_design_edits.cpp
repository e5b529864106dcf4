// The changes the design screen makes, each a design in, a design out: a drag snapping to the
// label's lines, another box or the grid; boxes lined up; the drawing order; fixed objects
// added and removed, card boxes hidden; boxes and designs put back as the standard has them.
#include "design/DesignChange.h"
#include "design/DesignEdits.h"

#include <QTest>
#include <QUndoStack>

namespace {

const Design& Vertical() {
    return StandardDesign(Orientation::Verticale);
}

// The vertical standard with only the name shown, and the foot's text being dragged.
Design OnlyTheName() {
    Design design = Vertical();
    for (DesignBox& box : design.boxes)
        box.visible = box.name == u"txtNome" || box.name == u"txtCalce";
    return design;
}

QList<int> Orders(const Design& design, const QStringList& names) {
    QList<int> orders;
    for (const QString& name : names)
        orders << design.box(name)->order;
    return orders;
}

} // namespace

class TestDesignEdits : public QObject {
    Q_OBJECT
private slots:
    void dragSnapsToTheNearestLine_data();
    void dragSnapsToTheNearestLine();
    void resizedEdgeSnapsLikeADrag();
    void boxesLineUp();
    void drawingOrderSwapsWithTheBoxOverlapped();
    void fixedObjectsComeAndGoCardBoxesHide();
    void restoringPutsBackTheStandard();
    void aWholeDragIsOneStepToUndo();
};

void TestDesignEdits::dragSnapsToTheNearestLine_data() {
    QTest::addColumn<QRectF>("moved");
    QTest::addColumn<QRectF>("landed");
    QTest::addColumn<QList<double>>("vertical");
    QTest::addColumn<QList<double>>("horizontal");
    // A 20 x 10 mm box dragged about the vertical label (95 x 120), tolerance 1 mm, grid 1 mm.
    QTest::newRow("its centre near the label's")
        << QRectF(37.8, 20.33, 20, 10) << QRectF(37.5, 20, 20, 10) << QList<double>{47.5}
        << QList<double>{};
    QTest::newRow("its right edge near the label's")
        << QRectF(74.7, 70.2, 20, 10) << QRectF(75, 70, 20, 10) << QList<double>{95}
        << QList<double>{};
    // txtNome spans 51.8 to 60.8 mm down: the box's top meets its bottom.
    QTest::newRow("its top near another box's bottom")
        << QRectF(20.3, 61.4, 20, 10) << QRectF(20, 60.8, 20, 10) << QList<double>{}
        << QList<double>{51.8 + 9.00000323};
    QTest::newRow("nothing near: the grid") << QRectF(20.4, 28.6, 20, 10) << QRectF(20, 29, 20, 10)
                                            << QList<double>{} << QList<double>{};
}

void TestDesignEdits::dragSnapsToTheNearestLine() {
    QFETCH(QRectF, moved);
    QFETCH(QRectF, landed);
    QFETCH(QList<double>, vertical);
    QFETCH(QList<double>, horizontal);
    // Dragged: txtCalce, whose own lines do not count.
    const Snapped snapped = SnapMove(moved, OnlyTheName(), {QStringLiteral("txtCalce")}, 1.0, 1.0);
    // The standard's places are kept to a millionth of a millimetre: a ten-thousandth will do.
    QVERIFY2(qAbs(snapped.mm.left() - landed.left()) < 1e-4 &&
                 qAbs(snapped.mm.top() - landed.top()) < 1e-4,
             qPrintable(QStringLiteral("%1, %2").arg(snapped.mm.left()).arg(snapped.mm.top())));
    QCOMPARE(snapped.mm.size(), landed.size());
    QCOMPARE(snapped.verticalLines.size(), vertical.size());
    for (qsizetype i = 0; i < vertical.size(); ++i)
        QVERIFY(qAbs(snapped.verticalLines[i] - vertical[i]) < 1e-4);
    QCOMPARE(snapped.horizontalLines.size(), horizontal.size());
    for (qsizetype i = 0; i < horizontal.size(); ++i)
        QVERIFY(qAbs(snapped.horizontalLines[i] - horizontal[i]) < 1e-4);
}

void TestDesignEdits::resizedEdgeSnapsLikeADrag() {
    const Design design = OnlyTheName();
    const QString calce = QStringLiteral("txtCalce");
    QList<double> lines;
    // The right edge near the label's centre line, the bottom near txtNome's top (51.8 mm).
    QVERIFY(qAbs(SnapEdge(47.9, true, design, calce, 1.0, 1.0, &lines) - 47.5) < 1e-4);
    QVERIFY(qAbs(SnapEdge(52.5, false, design, calce, 1.0, 1.0, &lines) - 51.8) < 1e-4);
    QCOMPARE(lines.size(), 2);
    // Nothing near: the grid, or the value itself without one; no line to show.
    QCOMPARE(SnapEdge(30.4, true, design, calce, 1.0, 1.0, &lines), 30.0);
    QCOMPARE(SnapEdge(30.4, true, design, calce, 0.0, 1.0, &lines), 30.4);
    QCOMPARE(lines.size(), 2);
}

void TestDesignEdits::boxesLineUp() {
    const QStringList lines{QStringLiteral("txtRigo01"), QStringLiteral("txtRigo03")};
    // txtRigo01 14..81 mm across, txtRigo03 11..47.
    Design left = Aligned(Vertical(), lines, Alignment::Left);
    QCOMPARE(left.box(lines[0])->mm.left(), Vertical().box(lines[1])->mm.left());
    QCOMPARE(left.box(lines[1])->mm.left(), Vertical().box(lines[1])->mm.left());
    Design right = Aligned(Vertical(), lines, Alignment::Right);
    QCOMPARE(right.box(lines[1])->mm.right(), right.box(lines[0])->mm.right());
    // Alone, a box lines up on the label.
    const Design centred = CentredOnLabel(Vertical(), QStringLiteral("txtRigo03"));
    QVERIFY(qAbs(centred.box(QStringLiteral("txtRigo03"))->mm.center().x() - 47.5) < 1e-9);
    QVERIFY(qAbs(centred.box(QStringLiteral("txtRigo03"))->mm.center().y() - 60) < 1e-9);
    // Only the boxes named move.
    QCOMPARE(*left.box(QStringLiteral("txtNome")), *Vertical().box(QStringLiteral("txtNome")));
}

void TestDesignEdits::drawingOrderSwapsWithTheBoxOverlapped() {
    // The ornament (67..112 mm down) lies under the subtitle and the lines; txtRosso (62..66)
    // does not touch it.
    const QStringList names{QStringLiteral("txtRosso"), QStringLiteral("Picture1"),
                            QStringLiteral("txtNome"), QStringLiteral("txtSottotitolo")};
    QCOMPARE(Orders(Vertical(), names), (QList<int>{7, 8, 9, 10}));
    const Design up = BroughtForward(Vertical(), QStringLiteral("Picture1"));
    QCOMPARE(Orders(up, names), (QList<int>{7, 10, 9, 8}));
    const Design down = SentBack(up, QStringLiteral("Picture1"));
    QCOMPARE(Orders(down, names), (QList<int>{7, 8, 9, 10}));
    // Nothing under the outline: no change.
    QCOMPARE(DesignText(SentBack(Vertical(), QStringLiteral("Shape51"))), DesignText(Vertical()));
}

void TestDesignEdits::fixedObjectsComeAndGoCardBoxesHide() {
    QString first;
    QString second;
    Design design = WithFixedText(Vertical(), QStringLiteral("Dal 1898"), &first);
    design = WithPicture(design, QStringLiteral("medaglia.png"), &second);
    QCOMPARE(first, QStringLiteral("Testo1"));
    QCOMPARE(second, QStringLiteral("Immagine1"));
    const DesignBox* motto = design.box(first);
    QCOMPARE(motto->text, QStringLiteral("Dal 1898"));
    QVERIFY(motto->isFixed());
    QCOMPARE(motto->mm.center(), QPointF(47.5, 60));
    QCOMPARE(design.box(second)->order, motto->order + 1);
    QCOMPARE(design.drawingOrder().back().name, second);
    // Removed, the next text takes the number again.
    design = Without(design, first);
    QVERIFY(!design.box(first));
    QString again;
    design = WithFixedText(design, QStringLiteral("Riserva"), &again);
    QCOMPARE(again, QStringLiteral("Testo1"));
    // A card's box is only hidden: every design has it.
    design = Without(design, QStringLiteral("txtRosso"));
    QVERIFY(design.box(QStringLiteral("txtRosso")));
    QVERIFY(!design.box(QStringLiteral("txtRosso"))->visible);
}

void TestDesignEdits::restoringPutsBackTheStandard() {
    Design design = Aligned(Vertical(), {QStringLiteral("txtNome")}, Alignment::Top);
    design.name = QStringLiteral("Cantina");
    design.box(QStringLiteral("txtNome"))->colour = Qt::darkGreen;
    design = WithFixedText(design, QStringLiteral("Dal 1898"));
    const Design box = RestoredBox(design, QStringLiteral("txtNome"));
    QCOMPARE(*box.box(QStringLiteral("txtNome")), *Vertical().box(QStringLiteral("txtNome")));
    QVERIFY(box.box(QStringLiteral("Testo1")));
    const Design whole = Restored(design);
    QCOMPARE(whole.name, QStringLiteral("Cantina"));
    QVERIFY(!whole.box(QStringLiteral("Testo1")));
    QCOMPARE(whole.boxes, Vertical().boxes);
}

void TestDesignEdits::aWholeDragIsOneStepToUndo() {
    Design shown = Vertical();
    const auto apply = [&shown](const Design& design) {
        shown = design;
    };
    QUndoStack stack;
    const QString name = QStringLiteral("txtNome");
    const auto moved = [&shown, &name](double x) {
        Design next = shown;
        next.box(name)->mm.moveLeft(x);
        return next;
    };
    // One drag: three steps of the mouse, one step to undo.
    for (const double x : {3.0, 5.0, 8.0})
        stack.push(new DesignChange(shown, moved(x), QStringLiteral("Sposta"), apply, 1));
    QCOMPARE(stack.count(), 1);
    QCOMPARE(shown.box(name)->mm.left(), 8.0);
    // The next drag is a step of its own, and so is any other change.
    stack.push(new DesignChange(shown, moved(12), QStringLiteral("Sposta"), apply, 2));
    stack.push(new DesignChange(shown, Without(shown, name), QStringLiteral("Nascondi"), apply));
    QCOMPARE(stack.count(), 3);
    QVERIFY(!shown.box(name)->visible);
    stack.undo();
    QVERIFY(shown.box(name)->visible);
    stack.undo();
    QCOMPARE(shown.box(name)->mm.left(), 8.0);
    stack.undo();
    QCOMPARE(*shown.box(name), *Vertical().box(name));
    stack.redo();
    QCOMPARE(shown.box(name)->mm.left(), 8.0);
}

QTEST_MAIN(TestDesignEdits)
#include "tst_design_edits.moc"
