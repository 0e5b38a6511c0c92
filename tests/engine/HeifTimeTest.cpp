// SPDX-License-Identifier: MIT
#include "engine/HeifTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "tests/support/ByteSources.h"
#include "tests/support/ExifJpeg.h"
#include "tests/support/HeifFile.h"

namespace hizuke {
namespace {

using namespace std::string_literals;
using test::BigEndian;
using test::Box;
using test::DateTimeDigitized;
using test::DateTimeOriginal;
using test::ExifItemData;
using test::FullBox;
using test::HeifFile;
using test::HeifItem;
using test::HeifLayout;
using test::PictureItem;
using test::PictureWithExif;
using test::TiffBlock;
using test::WatchedSource;

// The first argument picks the byte order: false is little-endian here, and the cases called
// big-endian pass true. The second list holds the entries of IFD0, the third those of the Exif
// IFD, where DateTimeOriginal belongs.
const std::string kTiff = TiffBlock(false, {}, {DateTimeOriginal("2024:06:15 14:32:10")});
// The time in kTiff as Shown writes it. The two constants must change together, since nearly every
// case that should find a time compares against this one.
const std::string kTime = "2024-06-15 14:32:10";

// Turns an answer into text, so that one string comparison covers both a time and its absence.
// "none" can't be mistaken for a formatted time.
std::string Shown(const std::optional<TDateTime>& time) {
  return time ? FormatDateTime("yyyy-mm-dd hh:nn:ss", *time) : "none";
}

// The reader's answer, every read watched: none may ask for a byte outside the file.
std::string TimeOf(const std::string& bytes, const std::string& title = "") {
  BytesInMemory memory(bytes);
  WatchedSource watched(memory);
  const std::string time = Shown(HeifCaptureTime(watched));
  // Checked here and not in the tests, so every case that goes through TimeOf is also held to the
  // file's bounds, even where only the time seems to be compared.
  EXPECT_EQ(watched.OutsideAsks, 0) << title;
  return time;
}

// Starts from a default layout and hands it to `change` by reference, so a case names only the
// fields in which it differs.
HeifLayout Layout(const std::function<void(HeifLayout&)>& change) {
  HeifLayout layout;
  change(layout);
  return layout;
}

// PictureWithExif puts the picture at index 0 and its Exif item at index 1, which is why the cases
// below change `i[1]`. A change may also append items.
std::vector<HeifItem> Items(const std::function<void(std::vector<HeifItem>&)>& change,
                            const std::string& tiff = kTiff) {
  std::vector<HeifItem> items = PictureWithExif(tiff);
  change(items);
  return items;
}

// An Exif item `id` with DateTimeOriginal `when`, describing the items `about`.
HeifItem ExifAbout(std::uint32_t id, const std::string& when, std::vector<std::uint32_t> about) {
  // Written big-endian, unlike kTiff, so the choice between several Exif items is tested on the
  // other byte order too.
  return test::ExifItem(id, TiffBlock(true, {}, {DateTimeOriginal(when)}), std::move(about));
}

// `bytes` with the 32-bit size of the first box of `type` set to `size`.
std::string WithSize(std::string bytes, const std::string& type, std::uint32_t size) {
  // A box starts with its 32-bit size and then its type, so the size lies in the four bytes before
  // the name. The search takes the first match anywhere in the file, so `type` must be present and
  // must not occur earlier as plain data; if it is missing, replace throws std::out_of_range.
  const std::size_t at = bytes.find(type);
  bytes.replace(at - 4, 4, BigEndian(size, 4));
  return bytes;
}

// Renames the first box of `type`. `other` must be four characters too: a name of another length
// would shift the bytes behind it, and the offsets in iloc would no longer point at the item.
std::string WithType(std::string bytes, const std::string& type, const std::string& other) {
  bytes.replace(bytes.find(type), 4, other);
  return bytes;
}

// Built from kTiff, so it has to stay below it: constants like these are initialised in the order
// they are written in the file.
const std::string kGood = HeifFile(PictureWithExif(kTiff));

// The good file, its tables written as `change` says.
std::string Laid(const std::function<void(HeifLayout&)>& change) {
  return HeifFile(PictureWithExif(kTiff), Layout(change));
}

// Each case is the good file with one form changed, or a few that belong together, and a time is
// expected from every one. A failure therefore points at the form its title names.
TEST(HeifTimeTest, TimesInEveryFormTheStandardAllows) {
  const std::string free = Box("free", std::string(20, 'f'));
  const struct {
    const char* title;
    std::string bytes;
    std::string time;
  } cases[] = {
      {"as libheif writes it", kGood, kTime},
      {"iloc version 0", Laid([](auto& l) { l.IlocVersion = 0; }), kTime},
      {"iloc version 2, 32-bit item IDs", Laid([](auto& l) { l.IlocVersion = 2; }), kTime},
      {"64-bit offsets and lengths", Laid([](auto& l) { l.OffsetSize = l.LengthSize = 8; }), kTime},
      {"4-byte base offsets", Laid([](auto& l) { l.BaseOffsetSize = 4; }), kTime},
      {"8-byte base offsets and no offset field", Laid([](auto& l) {
         // With an offset size of 0 the extents have no offset field at all, so the base offset
         // alone has to lead to the item.
         l.BaseOffsetSize = 8;
         l.OffsetSize = 0;
       }),
       kTime},
      {"extent indexes of 4 bytes", Laid([](auto& l) { l.IndexSize = 4; }), kTime},
      {"extent indexes of 8 bytes, iloc version 2", Laid([](auto& l) {
         l.IndexSize = 8;
         l.IlocVersion = 2;
       }),
       kTime},
      {"in idat", HeifFile(Items([](auto& i) { i[1].Method = 1; })), kTime},
      {"in idat, with base offsets",
       HeifFile(Items([](auto& i) { i[1].Method = 1; }),
                Layout([](auto& l) { l.BaseOffsetSize = 4; })),
       kTime},
      {"in three extents", HeifFile(Items([](auto& i) { i[1].Extents = 3; })), kTime},
      {"in three extents in idat", HeifFile(Items([](auto& i) {
         // The item's bytes lie in three pieces, and the TIFF block can be read only once they are
         // joined in the order of the extents. Here the pieces are counted from the start of
         // idat's contents instead of the start of the file.
         i[1].Extents = 3;
         i[1].Method = 1;
       })),
       kTime},
      {"mdat with a 64-bit size", Laid([](auto& l) { l.LargeMdat = true; }), kTime},
      {"meta after mdat", Laid([](auto& l) { l.MetaAfterMdat = true; }), kTime},
      {"meta after a 64-bit mdat", Laid([](auto& l) {
         // The two are combined because meta can be reached here only by stepping over mdat with
         // its 64-bit size; the 32-bit field alone does not say where the next box begins.
         l.MetaAfterMdat = true;
         l.LargeMdat = true;
       }),
       kTime},
      {"meta of size 0, the last box",
       WithSize(Laid([](auto& l) { l.MetaAfterMdat = true; }), "meta", 0), kTime},
      {"picture bytes before the Exif item",
       Laid([](auto& l) { l.MdatStart = std::string(10000, 'p'); }), kTime},
      {"infe version 3", Laid([](auto& l) { l.InfeVersion = 3; }), kTime},
      {"iinf version 1", Laid([](auto& l) { l.IinfVersion = 1; }), kTime},
      {"pitm and iref version 1", Laid([](auto& l) {
         l.PitmVersion = 1;
         l.IrefVersion = 1;
       }),
       kTime},
      {"other boxes in meta first", Laid([&](auto& l) {
         // These come before the tables inside meta, so the reader has to step over children it
         // has no use for, including ones that hold boxes of their own.
         l.MetaBefore = Box("dinf", Box("dref", "x")) + Box("iprp", Box("ipco", "y")) + free;
       }),
       kTime},
      {"other top-level boxes before meta", Laid([&](auto& l) {
         // Three kinds of box to step over: a plain one, a uuid box whose contents begin with a
         // 16-byte type, and one with a 64-bit size.
         l.TopLevelBefore =
             free + Box("uuid", std::string(16, 'u') + "data") + test::LargeBox("skip", "large");
       }),
       kTime},
      {"major brand mif1", Laid([](auto& l) { l.MajorBrand = "mif1"; }), kTime},
      {"brands heix and msf1", Laid([](auto& l) {
         l.MajorBrand = "heix";
         l.Brands = {"msf1"};
       }),
       kTime},
      {"a HEIF brand among others", Laid([](auto& l) {
         // Neither the major brand nor the first compatible one is a HEIF brand, so the list has
         // to be read to its last entry before the file is turned away.
         l.MajorBrand = "isom";
         l.Brands = {"mp41", "heic"};
       }),
       kTime},
      {"AVIF", Laid([](auto& l) {
         l.MajorBrand = "avif";
         l.Brands = {"mif1", "miaf"};
       }),
       kTime},
      {"no primary item", Laid([](auto& l) { l.Primary.reset(); }), kTime},
      {"an Exif item that describes nothing", HeifFile(Items([](auto& i) { i[1].Describes = {}; })),
       kTime},
      {"big-endian TIFF",
       HeifFile(PictureWithExif(TiffBlock(true, {}, {DateTimeOriginal("2024:06:15 14:32:10")}))),
       kTime},
      {"digitized only",
       HeifFile(PictureWithExif(TiffBlock(true, {}, {DateTimeDigitized("2023:01:02 03:04:05")}))),
       "2023-01-02 03:04:05"},
      {"the TIFF header right after the offset",
       HeifFile(Items([](auto& i) { i[1].Data = BigEndian(0, 4) + kTiff; })), kTime},
      {"no offset, the TIFF header first", HeifFile(Items([](auto& i) { i[1].Data = kTiff; })),
       kTime},
      {"\"Exif\\0\\0\" in place of the offset",
       HeifFile(Items([](auto& i) { i[1].Data = "Exif\0\0"s + kTiff; })), kTime},
      {"iinf's count larger than its entries", Laid([](auto& l) { l.EntryCount = 0xFFFF; }), kTime},
      {"iloc's count larger than its entries", Laid([](auto& l) {
         // The count field of iloc is 32 bits wide only from version 2 on, so this claim needs
         // that version. The Exif item's entry is met before the table runs out, so the false
         // count does no harm.
         l.IlocVersion = 2;
         l.ItemCount = 0xFFFFFFFF;
       }),
       kTime},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeOf(c.bytes, c.title), c.time) << c.title;
}

// Item 1 is the primary picture, item 2 its thumbnail or another picture of the file.
TEST(HeifTimeTest, TheExifItemOfThePrimaryPicture) {
  // The time the reader should pick, in EXIF's form; it is kTime written with colons. An Exif item
  // given `other` is one that must be passed over, so a wrong choice shows as 2001.
  const std::string primary = "2024:06:15 14:32:10";
  const std::string other = "2001:01:01 01:01:01";
  // Together the cases fix an order of choice: an Exif item about the primary picture, then one
  // that describes nothing, then one about another item. Within a rank the lowest item ID wins,
  // not the first entry in iinf. Without a primary item the lowest ID wins outright.
  const struct {
    const char* title;
    std::vector<HeifItem> items;
    std::optional<std::uint32_t> primaryItem;
  } cases[] = {
      {"the primary's, though another's comes first",
       {PictureItem(1), PictureItem(2), ExifAbout(3, other, {2}), ExifAbout(4, primary, {1})},
       1},
      {"the first by item ID of two about the primary, whatever their order in iinf",
       {PictureItem(1), ExifAbout(4, other, {1}), ExifAbout(3, primary, {1})},
       1},
      {"one that describes nothing before one about another item",
       {PictureItem(1), PictureItem(2), ExifAbout(3, other, {2}), ExifAbout(4, primary, {})},
       1},
      {"one about several items, the primary among them",
       {PictureItem(1), PictureItem(2), ExifAbout(3, other, {2}), ExifAbout(4, primary, {2, 1})},
       1},
      {"each about another item: the first by item ID",
       {PictureItem(1), PictureItem(2), PictureItem(5), ExifAbout(4, other, {5}),
        ExifAbout(3, primary, {2})},
       1},
      {"other references than descriptions",
       {PictureItem(1), PictureItem(2), ExifAbout(3, other, {2}), ExifAbout(4, primary, {1})},
       1},
      {"a primary item of 32 bits",
       {PictureItem(70000), PictureItem(2), ExifAbout(3, other, {2}),
        ExifAbout(4, primary, {70000})},
       70000},
      {"no primary item: the first by item ID, whatever it describes",
       {PictureItem(1), PictureItem(2), ExifAbout(3, primary, {2}), ExifAbout(4, other, {})},
       std::nullopt},
  };
  for (const auto& c : cases) {
    // An empty optional compares less than any number, so the case without a primary item counts
    // as narrow. 70000 is above 65535 and makes the file wide.
    const bool wide = c.primaryItem > 0xFFFF;
    const HeifLayout layout = Layout([&](HeifLayout& l) {
      // An empty value means no primary item. The references added next would mislead a reader
      // that ignored their type: item 3 would seem to describe item 1, and having a lower ID than
      // item 4 it would win with the time of 2001.
      l.Primary = c.primaryItem;
      // Item 3 is a thumbnail of the primary and its auxiliary image too.
      l.MoreReferences = Box("thmb", BigEndian(3, 2) + BigEndian(1, 2) + BigEndian(1, 2)) +
                         Box("auxl", BigEndian(3, 2) + BigEndian(1, 2) + BigEndian(1, 2));
      // The versions decide the width of the item IDs and must move together. 70000 does not fit
      // in 16 bits, so pitm and iref go to version 1, infe to 3 and iloc to 2, the versions with
      // 32-bit IDs.
      l.PitmVersion = l.IrefVersion = wide ? 1 : 0;
      l.InfeVersion = wide ? 3 : 2;
      l.IlocVersion = wide ? 2 : 1;
    });
    EXPECT_EQ(TimeOf(HeifFile(c.items, layout), c.title), kTime) << c.title;
  }
}

// Changes the brands and nothing else, so the boxes behind ftyp would still give a time. It also
// serves the case of a list that is all HEIF brands but too long: 1100 brands of 4 bytes are 4400
// bytes, over 4096.
std::string NotHeif(const std::string& major, const std::vector<std::string>& brands) {
  return Laid([&](auto& l) {
    l.MajorBrand = major;
    l.Brands = brands;
  });
}

TEST(HeifTimeTest, AnythingBrokenOnThePathCountsAsNoTime) {
  // Holds only the DateTime of IFD0, which must not be taken for the time of capture, even when
  // nothing else is there.
  const std::string noTime = TiffBlock(false, {test::Ifd0DateTime("2024:06:15 14:32:10")}, {});
  // One byte over the limit. ExifItemData puts 10 bytes before the TIFF block, so padding by the
  // limit less kTiff's size less 10 fills the item exactly, and the final + 1 takes it over.
  const std::string big = kTiff + std::string(MaxExifItemSize - kTiff.size() - 10 + 1, 'x');
  // Changes the Exif item alone and leaves the layout at its defaults. Cases that need both a
  // changed item and a changed layout call HeifFile themselves.
  const auto exifItem = [](const std::function<void(HeifItem&)>& change) {
    return HeifFile(Items([&](auto& items) { change(items[1]); }));
  };
  // Where the Exif item's data starts. The cut at 20 bytes past it leaves the boxes whole and ends
  // the file inside the item, 10 bytes into the TIFF block.
  const std::size_t exifAt = kGood.rfind(ExifItemData(kTiff));
  // Boxes that run past their container but not past the file.
  const std::string large = HeifFile(
      PictureWithExif(kTiff), Layout([](auto& l) { l.MdatStart = std::string(100000, 'p'); }));
  // No expected time is listed, as the answer is "none" throughout. The wrong sizes set in
  // `large`, at most 0x10000 or 65536 bytes, stay within its 100000 bytes of picture, so a check
  // against the file's end alone would let them pass.
  const struct {
    const char* title;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"seven bytes", kGood.substr(0, 7)},
      {"a JPEG", test::JpegWith({test::ExifSegment(kTiff)})},
      {"the TIFF block alone", kTiff},
      {"ftyp not first", Box("free", "") + kGood},
      {"no HEIF brand", NotHeif("isom", {"mp41", "mp42"})},
      {"a Canon raw's brand", NotHeif("crx ", {"isom"})},
      {"a HEIF brand as the minor version only", Laid([](auto& l) {
         // The four bytes after the major brand are the minor version, not a brand. A reader that
         // scanned ftyp as one run of brands would find "heic" there and go on to a time.
         l.MajorBrand = "isom";
         l.MinorVersion = "heic";
         l.Brands = {"mp41"};
       })},
      {"an ftyp with no minor version", Box("ftyp", "heic") + kGood.substr(kGood.find("meta") - 4)},
      {"an ftyp of more than 4 KiB", NotHeif("heic", std::vector<std::string>(1100, "mif1"))},
      {"no meta", kGood.substr(0, kGood.find("meta") - 4)},
      {"meta in a box of another type", WithType(kGood, "meta", "mexa")},
      {"meta without iinf", WithType(kGood, "iinf", "free")},
      {"meta without iloc", WithType(kGood, "iloc", "free")},
      {"the tables in a meta inside meta",
       kGood.substr(0, kGood.find("meta") - 4) +
           FullBox("meta", 0, Box("hdlr", "") + kGood.substr(kGood.find("meta") - 4))},
      {"no Exif item", HeifFile({PictureItem(1)})},
      {"Exif item protected", exifItem([](auto& i) { i.Protection = 1; })},
      {"infe version 1, which has no item type", Laid([](auto& l) { l.InfeVersion = 1; })},
      {"infe of an unknown version", Laid([](auto& l) { l.InfeVersion = 4; })},
      {"iinf's count stops before the Exif item", Laid([](auto& l) { l.EntryCount = 1; })},
      {"iloc version 3", Laid([](auto& l) { l.IlocVersion = 3; })},
      {"iinf version 2", Laid([](auto& l) { l.IinfVersion = 2; })},
      {"pitm version 2", Laid([](auto& l) { l.PitmVersion = 2; })},
      {"iref version 2", Laid([](auto& l) { l.IrefVersion = 2; })},
      {"iloc offsets of 2 bytes", Laid([](auto& l) { l.OffsetSize = 2; })},
      {"iloc lengths of 3 bytes", Laid([](auto& l) { l.LengthSize = 3; })},
      {"iloc indexes of 1 byte", Laid([](auto& l) { l.IndexSize = 1; })},
      {"the Exif item not in iloc", exifItem([](auto& i) { i.Located = false; })},
      {"not in iloc, which claims 2^32 - 1 items",
       HeifFile(Items([](auto& i) { i[1].Located = false; }), Layout([](auto& l) {
                  // The item is in no entry, so only the end of the table can stop the search. A
                  // loop that trusted the count would go round more than four billion times.
                  l.IlocVersion = 2;
                  l.ItemCount = 0xFFFFFFFF;
                }))},
      {"iloc's count stops before the Exif item", Laid([](auto& l) { l.ItemCount = 1; })},
      {"in another file", exifItem([](auto& i) { i.DataReference = 1; })},
      {"construction method 2 (in another item)", exifItem([](auto& i) { i.Method = 2; })},
      {"construction method 1 with no idat",
       WithType(exifItem([](auto& i) { i.Method = 1; }), "idat", "free")},
      {"construction method 1 in iloc version 0",
       HeifFile(Items([](auto& i) { i[1].Method = 1; }),
                Layout([](auto& l) { l.IlocVersion = 0; }))},
      {"an extent past the end of idat", exifItem([](auto& i) {
         // One byte more than the item has, which is enough to pass the end of idat. The file
         // itself goes on, so the extent must be held against idat and not against the file.
         i.Method = 1;
         i.Length = i.Data.size() + 1;
       })},
      {"an extent past the end of the file",
       exifItem([](auto& i) { i.Length = i.Data.size() + 1; })},
      {"an extent of 2^40 bytes", HeifFile(Items([](auto& i) { i[1].Length = 1ull << 40; }),
                                           Layout([](auto& l) { l.LengthSize = 8; }))},
      {"an extent of length 0 (to the end of the file)", exifItem([](auto& i) { i.Length = 0; })},
      {"an extent of length 0 after the item's",
       exifItem([](auto& i) { i.EmptyExtentAfter = true; })},
      {"a base offset that wraps round past 2^64",
       HeifFile(Items([](auto& i) { i[1].Base = 0xFFFFFFFFFFFFFF00ull; }),
                Layout([](auto& l) { l.BaseOffsetSize = l.OffsetSize = 8; }))},
      {"no extents", exifItem([](auto& i) { i.ExtentCount = 0; })},
      {"65535 extents in a table of three", exifItem([](auto& i) {
         // Unlike a false count of items, this one can't be passed over: the extents make up the
         // item itself, and after the third there are no more entries to read.
         i.Extents = 3;
         i.ExtentCount = 0xFFFF;
       })},
      {"an Exif item larger than the largest taken",
       exifItem([&](auto& i) { i.Data = ExifItemData(big); })},
      {"an Exif item of 3 bytes", exifItem([](auto& i) { i.Data = "\0\0\0"s; })},
      {"the TIFF offset past the item",
       exifItem([](auto& i) { i.Data = BigEndian(100, 4) + kTiff; })},
      {"the TIFF offset at the item's end",
       exifItem([](auto& i) { i.Data = BigEndian(kTiff.size(), 4) + kTiff; })},
      {"an Exif item that is not TIFF",
       exifItem([](auto& i) { i.Data = ExifItemData("JUNKJUNKJUNKJUNK"); })},
      {"a TIFF block with no capture time", HeifFile(PictureWithExif(noTime))},
      {"cut in the Exif item", kGood.substr(0, exifAt + 20)},
      {"meta cut short", kGood.substr(0, kGood.find("iloc"))},
      {"a box of size 4, less than its header", WithSize(kGood, "iinf", 4)},
      // Read as 4 bytes long, it would be followed by a good box.
      {"a box of size 4 before good ones",
       HeifFile(PictureWithExif(kTiff),
                Layout([](auto& l) { l.TopLevelBefore = BigEndian(4, 4) + Box("free", ""); }))},
      {"a box of size 1 whose 64-bit size is less than its header",
       Laid([](auto& l) { l.TopLevelBefore = BigEndian(1, 4) + "free" + BigEndian(15, 8); })},
      {"a box that runs past the end of the file", WithSize(kGood, "meta", 0x7FFFFFFF)},
      {"a child that runs past the end of meta", WithSize(large, "iloc", 0x10000)},
      {"an infe that runs past the end of iinf", WithSize(large, "infe", 0x1000)},
      {"a reference that runs past the end of iref", WithSize(large, "cdsc", 0x1000)},
      {"pitm cut short", WithSize(kGood, "pitm", 12)},
      {"a reference cut short", WithSize(kGood, "cdsc", 12)},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeOf(c.bytes, c.title), "none") << c.title;
}

TEST(HeifTimeTest, TheLargestExifItemTakenIsRead) {
  // The same sum as for `big` above but without the extra byte, so the two tests stand on either
  // side of the limit: an item of exactly MaxExifItemSize is read, one byte more is not.
  const std::string tiff = kTiff + std::string(MaxExifItemSize - kTiff.size() - 10, 'x');
  const std::string bytes = HeifFile(PictureWithExif(tiff));
  // Guards the 10 in the sum. If ExifItemData came to add another number of bytes, this would
  // fail, where otherwise the test would quietly stop meeting the limit.
  EXPECT_EQ(ExifItemData(tiff).size(), MaxExifItemSize);
  EXPECT_EQ(TimeOf(bytes), kTime);
}

// A walk through one container gives up after so many boxes, so that a file of millions of
// empty boxes costs no more than a moment; the boxes never nest deeper than the path needs.
TEST(HeifTimeTest, BoxesPastTheWalksLimitCountAsNoTime) {
  // A box with no contents is just its 8-byte header, so 70000 of them make a file of little more
  // than half a megabyte.
  const std::string free = Box("free", "");
  for (const bool topLevel : {true, false}) {
    for (const std::size_t count : {std::size_t{1000}, std::size_t{70000}}) {
      std::string boxes;
      for (std::size_t i = 0; i < count; ++i) boxes += free;
      // The conditional yields the chosen string itself, so the assignment fills either the top
      // level before meta or the start of meta. Both containers are walked, and each must keep the
      // limit.
      const std::string bytes =
          Laid([&](auto& l) { (topLevel ? l.TopLevelBefore : l.MetaBefore) = boxes; });
      // 65536 only tells the two counts apart. The test shows that 1000 extra boxes are accepted
      // and 70000 are not; it does not pin the exact limit between them.
      EXPECT_EQ(TimeOf(bytes), count < 65536 ? kTime : "none") << topLevel << " " << count;
    }
  }
}

// Tries every length from 0 to one byte short of the whole file, so each field is cut at least
// once at each of its bytes.
TEST(HeifTimeTest, EveryCutOfAGoodFileIsSafe) {
  for (std::size_t size = 0; size < kGood.size(); ++size) {
    const std::string cut = kGood.substr(0, size);  // its own allocation, so ASan sees overreads
    const std::string time = TimeOf(cut);
    // A cut may lose the time but must not change it: a time that differs from kTime would mean
    // that a half-read item had been taken as whole.
    if (time != "none") {
      EXPECT_EQ(time, kTime) << size;
    }
  }
}

// Each byte of the boxes set to 0x00, 0x01, 0x7F and 0xFF in turn: sizes, counts, versions,
// widths and offsets of every kind. Whatever the reader makes of it, it asks for no byte
// outside the file and stops after a few reads.
TEST(HeifTimeTest, EveryChangedByteIsSafe) {
  // The third item and the base offsets add entries and fields the good file lacks, so more kinds
  // of field get their bytes changed.
  const std::string good = HeifFile(Items([](auto& i) { i.push_back(PictureItem(3)); }),
                                    Layout([](auto& l) { l.BaseOffsetSize = 4; }));
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (const char value : {'\x00', '\x01', '\x7F', '\xFF'}) {
      // A fresh copy for each value, so exactly one byte differs from the good file and `at` in a
      // failure message names it.
      std::string bytes = good;
      bytes[at] = value;
      BytesInMemory memory(bytes);
      WatchedSource watched(memory);
      // The answer is dropped on purpose: a changed byte may lie in the picture or in the date's
      // own text, so a time, another time or none can all be right. An exception would still fail
      // the test.
      HeifCaptureTime(watched);
      EXPECT_EQ(watched.OutsideAsks, 0) << at;
      // Two reads are what a good file with its item far from the boxes takes, as the next test
      // shows. A damaged size or offset must not send the reader on further ones.
      EXPECT_LE(watched.Reads, 2) << at;
    }
  }
}

// The boxes at the start and the Exif item at the end of a file of 3 MiB, as libheif and
// phones lay them out: two reads of the source, a few kilobytes in all.
TEST(HeifTimeTest, ReadsOnlyTheBoxesAndTheItem) {
  // The 3 MiB of filling stand before the Exif item in mdat, so one read at the start can't reach
  // both the boxes and the item.
  const std::string bytes = HeifFile(
      PictureWithExif(kTiff), Layout([](auto& l) { l.MdatStart = std::string(3 << 20, 'p'); }));
  BytesInMemory memory(bytes);
  WatchedSource watched(memory);
  EXPECT_EQ(Shown(HeifCaptureTime(watched)), kTime);
  EXPECT_EQ(watched.OutsideAsks, 0);
  // An exact count and not a bound: one read for the boxes and one for the item. Walking the boxes
  // with a read for each header would fail here though the time came out right.
  EXPECT_EQ(watched.Reads, 2);
  EXPECT_LE(watched.BytesRead, 2 * 4096u);
}

// Gives at most 7 bytes a read, as a source may where the OS reads in pieces.
class Piecemeal final : public ByteSource {
 public:
  // Keeps only a reference, as the other wrapper below does, so the wrapped source must outlive
  // it.
  explicit Piecemeal(ByteSource& real) : real_(real) {}
  std::uint64_t Size() const override { return real_.Size(); }
  std::size_t ReadAt(std::uint64_t offset, char* into, std::size_t size) override {
    // A request for 20 bytes is answered with 7, so the caller has to ask again for the rest, and
    // then once more for the last 6. A short answer alone does not mean the end of the file.
    return real_.ReadAt(offset, into, std::min<std::size_t>(size, 7));
  }

 private:
  ByteSource& real_;
};

// Says the file is larger than the bytes it then gives: the file was cut while being read.
class Shrunk final : public ByteSource {
 public:
  explicit Shrunk(ByteSource& real) : real_(real) {}
  // The 100 bytes too many make the reader believe in data that ReadAt can't deliver.
  std::uint64_t Size() const override { return real_.Size() + 100; }
  std::size_t ReadAt(std::uint64_t offset, char* into, std::size_t size) override {
    return real_.ReadAt(offset, into, size);
  }

 private:
  ByteSource& real_;
};

// A source whose every read throws. Its size is not 0 because an empty file is answered with
// "none", and the read that should throw might not be made.
class Failing final : public ByteSource {
 public:
  std::uint64_t Size() const override { return 1000; }
  std::size_t ReadAt(std::uint64_t, char*, std::size_t) override {
    throw std::runtime_error("the disk failed");
  }
};

// Three things a source may do, with three different outcomes: short reads are carried on to the
// full amount, a file that ends before its stated size gives no time, and an error in reading
// reaches the caller.
TEST(HeifTimeTest, WhatTheSourceDoes) {
  // An item at the very end, so that the read of the last box meets the cut.
  const std::string bytes = HeifFile(PictureWithExif(kTiff));
  BytesInMemory memory(bytes);
  Piecemeal piecemeal(memory);
  EXPECT_EQ(Shown(HeifCaptureTime(piecemeal)), kTime);
  Shrunk shrunk(memory);
  // The item's bytes are all there, yet the answer must be "none": a file that ends before its
  // stated size is not to be trusted for a time.
  EXPECT_EQ(Shown(HeifCaptureTime(shrunk)), "none");
  Failing failing;
  // The error must come out as it was thrown. Turned into "none", a failing disk would look like a
  // picture without a time.
  EXPECT_THROW(HeifCaptureTime(failing), std::runtime_error);
}

}  // namespace
}  // namespace hizuke
