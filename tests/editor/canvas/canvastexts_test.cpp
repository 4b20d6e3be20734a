#include "canvas_fixture.h"
#include "editor/canvas/shownpicture.h"
#include "richtext/menurerender.h"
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

// A stored shadow depth outside the editor's 0..5 (a file from elsewhere) is drawn at the
// nearest depth it offers, as every other rendering of the menu's texts draws it: the
// canvas's pictures are those `corvale rerender` makes.
TEST_F(RenderedText, TextsTheCanvasRendersTakeTheDepthsTheMenuOffers) {
  constexpr int kTextButton = 3;
  ASSERT_TRUE(menu_.Object(kTextButton).Is(ObjectKind::TextButton));
  for (const int stored : {9, -4, 5, 2}) {
    SCOPED_TRACE(stored);
    menu_.accessoryShadow = stored;
    Canvas().RenderAccessoryImage(0);
    Canvas().RenderAccessoryImage(1);
    Canvas().RenderTextButton(kTextButton);
    core::TZVMenu expected = menu_;
    richtext::RerenderMenu(expected);
    EXPECT_TRUE(menu_.defaultMenuImage == expected.defaultMenuImage) << "default accessory";
    EXPECT_TRUE(menu_.Object(1).accessoryImage == expected.Object(1).accessoryImage)
        << "button's accessory";
    EXPECT_TRUE(menu_.Object(kTextButton).objectImage == expected.Object(kTextButton).objectImage)
        << "text button";
  }
}

}  // namespace
}  // namespace corvale::testing::canvas
