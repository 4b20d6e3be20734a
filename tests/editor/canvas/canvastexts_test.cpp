#include "canvas_fixture.h"
#include "editor/canvas/shownpicture.h"
#include "richtext/renderpng.h"

// A text just rendered is shown from the image it was encoded from, as the stored picture
// decodes; at every pixel ratio (the suite also runs on a screen scaled by two).
namespace corvale::testing::canvas {
namespace {

constexpr int kPlacedText = 5;

class RenderedText : public CanvasTest {
 protected:
  richtext::RenderedText Render(const char* words) {
    const core::TZVButton& text = menu_.Object(kPlacedText);
    const std::string rtf =
        std::string("{\\rtf1\\ansi{\\colortbl ;\\red200\\green40\\blue10;}\\cf1 ") + words +
        "\\par}";
    return richtext::RenderRichText(rtf, text.width, 0x304050, 2, text.height);
  }
  void ShowStored(const core::PngPicture& picture) {
    menu_.Object(kPlacedText).objectImage = picture;
    Canvas().ForgetPictures(kPlacedText);
    Canvas().ShowObject(kPlacedText);
  }
  ::testing::AssertionResult ShowsStored() {
    return ShowsStoredPicture(Canvas().ImageButton(kPlacedText)->Picture(), Canvas().PixelRatio(),
                              menu_.Object(kPlacedText).objectImage);
  }
};

TEST_F(RenderedText, OfferedImageShowsOnlyForItsOwnPicture) {
  ASSERT_TRUE(menu_.Object(kPlacedText).Is(ObjectKind::PlacedText));
  ASSERT_GE(menu_.Object(kPlacedText).width, 20);
  richtext::RenderedText first = Render("Ab");
  const richtext::RenderedText second = Render("Xy");
  ASSERT_FALSE(first.image.isNull());
  ASSERT_NE(first.picture, second.picture);

  // The picture it was rendered with: shown from the image.
  Canvas().OfferRenderedImage(first.picture, first.image);
  ShowStored(first.picture);
  EXPECT_TRUE(ShowsStored()) << "own picture";

  // Another picture stored meanwhile (an undo, a dialog): decoded, never the offered image.
  Canvas().OfferRenderedImage(first.picture, first.image);
  ShowStored(second.picture);
  EXPECT_TRUE(ShowsStored()) << "another picture";
  ShowStored(first.picture);
  EXPECT_TRUE(ShowsStored()) << "the first again";
}

}  // namespace
}  // namespace corvale::testing::canvas
