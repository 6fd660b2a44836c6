// Golden outcomes: each reference construction, run through the real game
// screen, must give exactly this result. A change in the physics, the
// rules or the data shows here first; so does lost determinism.

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "floatmath/floatmath.h"
#include "scene/LevelRun.h"
#include "support/temp_folder.h"
#include "tools/command_run.h"

namespace {

struct Golden {
    int level;
    const char* construction;
    LevelRunResult::Outcome outcome;
    int stars;
    int beamsUsed;
    long frames;  // 1/60 s each
};

using O = LevelRunResult::Outcome;

const Golden kGolden[] = {
    // Level 1 with no beam: the deck alone gives way.
    {1, "END", O::Lost, 0, 0, 181},
    {1, "12060909:END", O::Won, 3, 1, 215},
    {2, "10071305:END", O::Won, 3, 1, 241},
    // The reference solutions, data/solutions/levelN.txt.
    {3, "04060703:07031006:07030706:22061903:19031606:19031906:13031306:END", O::Won, 3, 7, 299},
    {4, "11101410:14101710:08071110:17102007:11071110:14071410:17071710:11101407:14071710:END", O::Won, 3, 9, 319},
    {5, "06050407:06050708:END", O::Won, 3, 2, 77},
    {6, "03070610:03100607:06070910:06100907:09071210:09101207:12071510:12101507:15071810:15101807:18072110:18102107:END", O::Won, 3, 12, 345},
    {7, "04060703:13031606:END", O::Won, 3, 2, 219},
    {8, "13031306:04060708:07060708:10061008:13081306:07081006:10081306:13061609:16091909:19092209:22092506:16061609:19061909:22062209:16091906:19062209:END", O::Won, 3, 16, 339},
    {9, "04050708:07081009:10091310:13101610:16101909:19092208:22082505:07060708:10071009:13081310:16081610:19071909:22062208:07081007:10091308:13101608:19091608:22081907:END", O::Won, 3, 18, 483},
    {10, "06060905:09051205:12051504:15041803:21032402:09050908:12051208:15041507:18031806:21032106:06060908:09051208:12051507:18032106:21032405:03090606:END", O::Won, 3, 16, 297},
    {11, "10081005:10080705:END", O::Won, 3, 2, 219},
    {12, "02100513:05130611:31112910:31112814:28142712:17081711:17111714:17081410:14101413:17082011:20112014:14101113:20112314:17111413:17112014:14101711:20111711:02100409:END", O::Won, 3, 18, 223},
    {13, "03100610:06100910:09101210:12101510:15101810:18102110:06070610:09070910:12071210:15071510:18071810:03070610:06070910:09071210:12101507:15101807:18102107:18072104:03040607:END", O::Won, 3, 19, 345},
    {14, "11070810:11071410:23072010:14101707:17072010:17071710:23072510:END", O::Won, 3, 7, 405},
    {15, "10111311:22112511:07081011:25112808:10081011:13081311:16081611:19081911:22082211:25082511:10081311:13081611:16081911:22081911:25082211:END", O::Won, 3, 15, 173},
    {16, "14011403:14031406:11061403:14031706:11031401:14011703:11031106:17031706:11031403:14031703:END", O::Won, 3, 10, 297},
    {17, "06090909:09091209:12091509:15091809:18092109:21092409:24092709:27093009:09090912:12091212:15091512:18091812:21092112:24092412:27092712:06090912:09091212:12091512:15091812:18122109:21122409:24122709:27123009:18011803:18031806:18061809:18091506:18092106:15061806:18062106:15061509:21062109:15061803:03090609:03090612:33093009:30093012:33093012:15041506:21042106:15041803:21041803:END", O::Won, 3, 42, 399},
    {18, "05090809:08091109:11091409:14091709:17092009:20092309:02120509:26122309:05120809:05090812:08121109:08091112:14121709:14091712:17122009:17092012:20122309:20092312:02030506:05060509:05060809:02030503:05030506:26042307:23072309:23072009:23072007:20072009:END", O::Won, 3, 28, 479},
    {19, "06070610:06070910:06070907:09070910:09071210:25062206:22061909:22061906:19061609:03040607:25032206:16061906:22092506:16061609:16061909:22062509:22032503:03100607:END", O::Won, 3, 18, 193},
    {20, "09061206:12061506:09060909:12061209:15061509:03090606:06090906:09091206:12061509:15061809:18062109:21062409:END", O::Won, 3, 12, 319},
    {21, "03050605:06050905:09051205:06050608:09050908:12051208:03050608:06050908:09051208:33053005:30052705:27052405:30053008:27052708:24052408:33053008:30052708:27052408:15161513:15131510:15101508:18161813:18131810:18101808:21162113:21132110:21102108:12051508:24052108:15131810:21131810:15101808:END", O::Won, 3, 32, 399},
    {22, "04100407:25102507:04100707:04070710:22102507:22072510:07101007:10071310:16101907:19072210:07071010:19102207:END", O::Won, 3, 12, 383},
    {24, "05110814:05110811:08110814:08111112:11121115:08141112:11121413:14131416:11151413:05080811:23112314:26102613:29092912:32083211:35073510:38063809:20112311:23112610:26102909:29093208:32083507:35073806:38064105:20112314:23112613:26102912:29093211:32083510:35073809:38064108:END", O::Won, 3, 30, 275},
    {25, "09110913:18081811:12111508:21111808:03100609:30102709:15111811:END", O::Won, 3, 7, 855},
    {26, "09020805:09021105:08051105:08050808:11051108:08051108:08081108:08080811:11081111:11080811:08111111:08110813:11111113:08111113:11111413:27022505:27022805:25052805:25052508:28052808:25052808:25082808:25082511:28082811:28082511:25112811:25112513:28112813:25112813:25112213:28113113:28052508:27022905:29052805:29052808:08110513:09020705:07050805:07050808:END", O::Won, 3, 39, 521},
    {27, "03090612:06120915:09120915:09121209:09151212:12091212:12091406:12091409:12091512:14031406:14061409:14091512:15121810:18102110:18102112:18122110:21102209:21122209:21122409:22032206:22062209:22062409:22092412:24092412:24092712:24122709:27092712:27093012:30123309:21102412:30093312:12121409:30093309:END", O::Won, 3, 33, 377},
    {28, "04110714:04140714:04170714:07140717:07141014:10141314:13141614:16141914:10141017:13141317:16141617:19141917:07141017:10141317:13141617:16141917:19142217:23062208:22082211:22112214:22142217:22082508:22112511:22142514:23062508:22112514:22142517:25062208:25062508:25082511:25112514:25142517:46114314:46144314:46174314:43144317:43144014:40143714:37143414:34143114:40144017:37143717:34143417:31143117:43144017:40143717:37143417:34143117:31142817:27062808:28082811:28112814:28142817:28082508:28112511:28142514:27062508:28112514:28142517:25062808:END", O::Won, 3, 60, 515},
    {29, "33143613:36133912:33143317:36133616:33143616:36133915:38093612:36123613:36123912:40094211:42113912:39124214:38093912:45164815:48155114:51145413:54135611:51115114:54105413:42144516:45134815:48125114:51115413:54105611:42114513:42114510:45104513:45104812:END", O::Won, 3, 28, 985},
    {30, "07111011:13111611:16111911:19112211:22112511:25112811:31113411:34113711:37114011:40114311:07110714:10111014:13111314:19111914:22112214:25112514:28112814:31113114:34113414:37113714:40114014:43114314:04140711:43114614:10111314:16141911:19142211:22142511:25112814:28113114:37144011:40114314:16081611:16081311:16081911:34083411:34083111:34083711:13111614:13141611:34143711:16111914:10141311:31143411:END", O::Won, 3, 44, 537},
    {32, "04180717:04180720:07170720:07171016:07171019:10161315:10161318:13151318:13151614:13151617:16141617:16141916:19092206:19092209:19092212:19131916:19132212:19132215:22062209:22062509:22092212:22092509:22122215:22122509:22122514:25092511:25112514:28062809:28092810:28093109:28103109:28103112:31093112:31093408:31093411:34083708:34113708:37084008:37114008:40084308:40084311:40114308:43084611:43114608:END", O::Won, 3, 44, 585},
    {31, "03070610:06040607:06070610:06040907:06100907:09070910:09071210:12101507:15071510:15071810:30072710:27042707:27072710:27042407:27102407:24072410:24072110:21101807:18071810:18071510:END", O::Won, 3, 20, 369},
    {33, "08171117:11171417:17172017:23172617:03160517:03200517:03120514:05140517:05140817:05170520:08170820:14171420:20172020:23172320:26172620:05170820:08171120:11171420:14171720:17202017:20202317:23172620:26172920:16121415:14151417:14151717:14151715:18122015:20152017:20151717:20151715:28122615:26152617:26152915:50174717:47174417:41173817:35173217:55165317:55205317:55125314:53145317:53145017:53175320:50175020:44174420:38173820:35173520:32173220:53175020:50174720:47174420:44174120:41203817:38203517:35173220:32172920:42124415:44154417:44154117:44154115:40123815:38153817:38154117:38154115:30123215:32153217:32152915:END", O::Won, 3, 68, 665},
    {35, "08121112:11121412:14121712:17122012:20122312:23122612:11091112:14091412:17091712:20092012:23092312:08091112:11091412:14091712:17122009:20122309:23122609:05030806:08060809:05090806:29032606:26062609:29092606:END", O::Won, 3, 23, 425},
    {36, "06090909:09091209:12091509:15091809:18092109:21092409:24092709:27093009:30093309:33093609:36093909:39094209:42094509:45094809:06090612:09090912:12091212:15091512:18091812:21092112:24092412:27092712:30093012:33093312:36093612:39093912:42094212:45094512:48094812:06090912:09091212:12121509:15121809:18092112:21092412:24092712:27123009:30123309:33123609:36093912:39094212:42094512:45124809:03120609:48095112:END", O::Won, 3, 45, 817},
    {37, "12211518:15181818:18182118:21182418:15181521:18181821:21182121:24182421:15211818:18212118:21212418:24182618:24032606:24032706:30032706:30032806:26062706:27062806:26062609:28062809:26092809:26062809:26092612:28092812:26122812:26092812:26122615:28122815:26152815:26122815:26152618:28152818:26182818:26152818:26182421:26182721:28182721:28183021:28183018:42213918:30183318:33183618:36183918:30183021:33183321:36183621:39183921:39213618:36213318:33213018:END", O::Won, 3, 50, 629},
    {38, "12131513:15131813:18132113:15131516:18131816:12131516:15161813:18162113:21012104:24012404:21042404:21012404:21042107:24042407:21072407:21042407:21072110:24072410:21102410:21072410:21102113:24102413:21132413:21102413:21132116:24132416:21132416:24162719:33193616:27193019:30193319:27162719:30163019:33163319:27193016:30163319:36013604:39013904:36043904:39013604:36043607:39043907:36073907:39043607:36073610:39073910:36103910:39073610:36103613:39103913:36133913:39103613:36133616:39133916:39133616:39134213:42134513:45134813:42134216:45134516:39134216:42134516:45164813:END", O::Won, 3, 63, 691},
    {39, "04100613:10131210:06130813:08131013:06100613:08100813:10101013:06100813:08131010:14101613:20132210:16131813:18132013:16101613:18101813:20102013:16101813:18132010:24102613:30133210:26132813:28133013:26102613:28102813:30103013:26102813:28133010:34103613:40134210:36133813:38134013:36103613:38103813:40104013:36103813:38134010:END", O::Won, 3, 36, 589},
    {40, "12061209:15061509:18061809:21062109:24062409:12091212:15091512:18091812:21092112:24092412:09061209:09121209:12061509:12121509:15061809:15121809:18092106:18092112:21092406:21092412:24092706:24092712:END", O::Won, 3, 22, 399},
    {42, "23162617:26172918:29183219:32193520:41213818:26142617:29152918:32163219:35173520:41184121:32193517:35203818:23162614:26172915:29183216:44184121:44154418:23162013:20102013:23132316:35203821:38214121:38183821:20102310:23102313:44154115:41154118:END", O::Won, 3, 27, 449},
    {44, "04120712:07121012:10121312:07120715:10121015:13121315:04120715:07121015:13121015:13121615:26122915:29152912:29153215:32153212:32153515:35153512:35153812:29153212:35153212:43094606:49094606:46064609:END", O::Won, 3, 22, 1143},
    {50, "21172120:33173320:15171520:39173920:06230920:12230920:30232720:42234520:48234520:09200923:27202723:45204523:03200623:12231520:21202423:30233320:39204223:48235120:END", O::Won, 3, 18, 671},
    // Weaker bridges than the references give way.
    // Level 3: the king-post trusses of both outer panels, the pillar's post left out.
    {3, "04060703:07031006:07030706:22061903:19031606:19031906:END", O::Lost, 0, 6, 213},
    // Level 4: the truss without its middle post.
    {4, "11101410:14101710:08071110:17102007:11071110:17071710:11101407:14071710:END", O::Lost, 0, 8, 173},
    // Level 5: one strut holds the ramp's end, its foot lies loose.
    {5, "04050708:END", O::Lost, 0, 1, 163},
    // Level 6: one diagonal in each deck panel, all leaning the same way.
    {6, "03070610:06070910:09071210:12071510:15071810:18072110:END", O::Lost, 0, 6, 133},
    // Level 7: the block tied to one bank only.
    {7, "04060703:END", O::Lost, 0, 1, 131},
    // Level 8: the short span built, the long one left to its deck.
    {8, "13031306:04060708:07060708:10061008:13081306:07081006:10081306:END", O::Lost, 0, 7, 221},
    // Level 9: the truss over the deck with no diagonal in its panels.
    {9, "04050708:07081009:10091310:13101610:16101909:19092208:22082505:07060708:10071009:13081310:16081610:19071909:22062208:END", O::Lost, 0, 13, 285},
    // Level 10: the left half of the truss only.
    {10, "06060905:09051205:12051504:15041803:21032402:09050908:12051208:15041507:END", O::Lost, 0, 8, 157},
    // Level 11: one hanger, the deck's first joint left free.
    {11, "10081005:END", O::Lost, 0, 1, 153},
    // Level 12: the pole and the braces of the given trusses, no truss between them.
    {12, "17081711:17111714:14131711:02100513:05130611:31112910:31112814:28142712:END", O::Lost, 0, 8, 203},
    // Level 13: chords and posts with no diagonal.
    {13, "03100610:06100910:09101210:12101510:15101810:18102110:06070610:09070910:12071210:15071510:18071810:END", O::Lost, 0, 11, 121},
    // Level 14: the two side spans braced, the wide middle one left to its deck.
    {14, "11070810:23072510:END", O::Lost, 0, 2, 225},
    // Level 15: chord ends and posts, no diagonal.
    {15, "10111311:22112511:07081011:25112808:10081011:13081311:16081611:END", O::Lost, 0, 7, 113},
    // Level 16: a post from the sunken rock with nothing to brace it.
    {16, "14011403:14031406:11061403:14031706:END", O::Lost, 0, 4, 235},
    // Level 17: the deck truss alone, with no tower from the floor.
    {17, "06090909:09091209:12091509:15091809:18092109:21092409:24092709:27093009:09090912:12091212:15091512:18091812:21092112:24092412:27092712:06090912:09091212:12091512:15091812:18122109:21122409:END", O::Lost, 0, 21, 149},
    // Level 18: the one-storey deck truss, with nothing down to the lower anchors.
    {18, "05090809:08091109:11091409:14091709:17092009:20092309:02120509:26122309:05120809:05090812:08121109:08091112:14121709:14091712:17122009:17092012:20122309:20092312:END", O::Lost, 0, 18, 141},
    // Level 19: the two brackets without the braces down to the lowest anchors on the cliffs.
    {19, "06070610:06070910:06070907:09070910:09071210:25062206:22061909:22061906:19061609:16061906:22092506:16061609:16061909:22062509:03100607:END", O::Lost, 0, 15, 117},
    // Level 20: one diagonal in every panel of the old truss, its broken middle left as it is.
    {20, "03090606:06090906:09091206:12061509:15061809:18062109:21062409:END", O::Lost, 0, 7, 159},
    // Level 21: the two bank trusses with nothing hung from the spur.
    {21, "03050605:06050905:09051205:06050608:09050908:12051208:03050608:06050908:09051208:33053005:30052705:27052405:30053008:27052708:24052408:33053008:30052708:27052408:END", O::Lost, 0, 18, 131},
    // Level 22: the two decks tied at the banks and braced by single diagonals, the end panels left open.
    {22, "04100407:25102507:07101007:10071310:16101907:19072210:END", O::Lost, 0, 6, 143},
    // Level 24: the kicker's outer panel without its lower chord, and no strut from the lowest anchor: the kicker
    // sags, the car jumps short and lands hard on the ramp, whose first joint gives way.
    {24, "05110814:05110811:08110814:08141112:08111112:11121115:11151413:14131416:23112314:26102613:29092912:32083211:35073510:38063809:20112311:23112610:26102909:29093208:32083507:35073806:38064105:20112314:23112613:26102912:29093211:32083510:35073809:38064108:END", O::Lost, 0, 28, 215},
    // Level 25: the web without its middle chord: the two pier posts stand apart and the deck between them sags through.
    {25, "09110913:18081811:12111508:21111808:03100609:30102709:END", O::Lost, 0, 6, 255},
    // Level 26: both towers, with none of the four brackets that carry the deck between a tower and the banks.
    {26, "09020805:09021105:08051105:08050808:11051108:08051108:08081108:08080811:11081111:11080811:08111111:08110813:11111113:08111113:27022505:27022805:25052805:25052508:28052808:25052808:25082808:25082511:28082811:28082511:25112811:25112513:28112813:25112813:28052508:27022905:29052805:29052808:09020705:07050805:07050808:END", O::Lost, 0, 35, 147},
    // Level 27: the overpass with its right-hand tower left out.
    {27, "03090612:06120915:09120915:09121209:09151212:12091212:12091406:12091409:12091512:14031406:14061409:14091512:15121810:18102110:18102112:18122110:21102209:21122209:21122409:22092412:24092412:24092712:24122709:27092712:27093012:30123309:21102412:30093312:12121409:30093309:END", O::Lost, 0, 30, 333},
    // Level 28: the deck trusses with no tower up from the rock.
    {28, "04110714:04140714:04170714:07140717:07141014:10141314:13141614:16141914:10141017:13141317:16141617:19141917:07141017:10141317:13141617:16141917:19142217:22142217:22142514:22142517:25142517:46114314:46144314:46174314:43144317:43144014:40143714:37143414:34143114:40144017:37143717:34143417:31143117:43144017:40143717:37143417:34143117:31142817:28142817:28142514:28142517:END", O::Lost, 0, 41, 175},
    // Level 29: the lower span with no truss over its rails.
    {29, "33143613:36133912:33143317:36133616:33143616:36133915:38093612:36123613:36123912:40094211:42113912:39124214:38093912:54105611:42114513:42114510:45104513:45104812:END", O::Lost, 0, 18, 783},
    // Level 30: the right-hand pier left bare, so the middle span hangs from the left pier alone.
    {30, "07111011:13111611:16111911:19112211:22112511:25112811:31113411:34113711:37114011:40114311:07110714:10111014:13111314:19111914:22112214:25112514:28112814:31113114:34113414:37113714:40114014:43114314:04140711:43114614:10111314:16141911:19142211:22142511:25112814:28113114:37144011:40114314:16081611:16081311:16081911:13111614:13141611:34143711:16111914:10141311:31143411:END", O::Lost, 0, 41, 155},
    // Level 31: the valley truss without the two diagonals that cross at its middle.
    {31, "03070610:06040607:06070610:06040907:06100907:09070910:09071210:12101507:15071510:30072710:27042707:27072710:27042407:27102407:24072410:24072110:21101807:18071810:END", O::Lost, 0, 18, 167},
    // Level 32: the slope with no tower from the rock mid-way.
    {32, "04180717:04180720:07170720:07171016:07171019:10161315:10161318:13151318:13151614:13151617:16141617:16141916:19092209:19092212:19131916:19132212:19132215:22092212:22092509:22122215:22122509:22122514:25092511:25112514:28092810:28093109:28103109:28103112:31093112:31093408:31093411:34083708:34113708:37084008:37114008:40084308:40084311:40114308:43084611:43114608:END", O::Lost, 0, 40, 185},
    // Level 33: the viaduct with its middle pier left bare.
    {33, "08171117:11171417:17172017:23172617:03160517:03200517:03120514:05140517:05140817:05170520:08170820:14171420:20172020:23172320:26172620:05170820:08171120:11171420:14171720:17202017:20202317:23172620:26172920:16121415:14151417:14151717:14151715:18122015:20152017:20151717:20151715:26152617:26152915:50174717:47174417:41173817:35173217:55165317:55205317:55125314:53145317:53145017:53175320:50175020:44174420:38173820:35173520:32173220:53175020:50174720:47174420:44174120:41203817:38203517:35173220:32172920:42124415:44154417:44154117:44154115:40123815:38153817:38154117:38154115:32153217:32152915:END", O::Lost, 0, 66, 257},
    // Level 35: the through truss with no brackets under its ends.
    {35, "08121112:11121412:14121712:17122012:20122312:23122612:11091112:14091412:17091712:20092012:23092312:08091112:11091412:14091712:17122009:20122309:23122609:END", O::Lost, 0, 17, 149},
    // Level 36: the truss with no bottom chord between the piers.
    {36, "06090909:09091209:12091509:15091809:36093909:39094209:42094509:45094809:06090612:09090912:12091212:15091512:18091812:21092112:24092412:27092712:30093012:33093312:36093612:39093912:42094212:45094512:48094812:06090912:09091212:12121509:15121809:18092112:21092412:24092712:27123009:30123309:33123609:36093912:39094212:42094512:45124809:03120609:48095112:END", O::Lost, 0, 39, 225},
    // Level 37: the tower without the diagonals of its floors.
    {37, "12211518:15181818:18182118:21182418:15181521:18181821:21182121:24182421:15211818:18212118:21212418:24182618:24032606:24032706:30032706:30032806:26062706:27062806:26062609:28062809:26092809:26092612:28092812:26122812:26122615:28122815:26152815:26152618:28152818:26182818:26182421:26182721:28182721:28183021:28183018:42213918:30183318:33183618:36183918:30183021:33183321:36183621:39183921:39213618:36213318:33213018:END", O::Lost, 0, 46, 265},
    // Level 38: the towers and the side trusses with no truss over the peak.
    {38, "12131513:15131813:18132113:15131516:18131816:12131516:15161813:18162113:21012104:24012404:21042404:21012404:21042107:24042407:21072407:21042407:21072110:24072410:21102410:21072410:21102113:24102413:21132413:21102413:21132116:24132416:21132416:36013604:39013904:36043904:39013604:36043607:39043907:36073907:39043607:36073610:39073910:36103910:39073610:36103613:39103913:36133913:39103613:36133616:39133916:39133616:39134213:42134513:45134813:42134216:45134516:39134216:42134516:45164813:END", O::Lost, 0, 54, 443},
    // Level 39: the four trusses with their posts and chords but no diagonals.
    {39, "04100613:10131210:06130813:08131013:06100613:08100813:10101013:14101613:20132210:16131813:18132013:16101613:18101813:20102013:24102613:30133210:26132813:28133013:26102613:28102813:30103013:34103613:40134210:36133813:38134013:36103613:38103813:40104013:END", O::Lost, 0, 28, 207},
    // Level 40: crossed diagonals between the two decks, with no posts.
    {40, "09061209:09121209:12091506:12091512:15061809:15121809:18092106:18092112:21062409:21122409:24092706:24092712:END", O::Lost, 0, 12, 193},
    // Level 42: the truss over the climbing deck without the ties from its top chord's ends down to the deck ends.
    {42, "23162617:26172918:29183219:32193520:41213818:26142617:29152918:32163219:35173520:41184121:32193517:35203818:23162614:26172915:29183216:44154418:20102013:23132316:35203821:38214121:38183821:20102310:23102313:44154115:41154118:END", O::Lost, 0, 25, 305},
    // Level 44: the middle span's truss above the deck without its two diagonals.
    {44, "04120712:07121012:10121312:07120715:10121015:13121315:04120715:07121015:13121015:13121615:26122915:29152912:29153215:32153212:32153515:35153512:35153812:43094606:49094606:46064609:END", O::Lost, 0, 20, 705},
    // Level 50: the given web with the left span's truss missing its end post on the bank.
    {50, "21172120:33173320:15171520:39173920:06230920:12230920:30232720:42234520:48234520:09200923:27202723:45204523:12231520:21202423:30233320:39204223:48235120:END", O::Lost, 0, 17, 243},
};

std::vector<Golden> winningRows() {
    std::vector<Golden> rows;
    for (const Golden& g : kGolden)
        if (g.outcome == O::Won) rows.push_back(g);
    return rows;
}

std::vector<std::string> beamRecords(const std::string& construction) {
    std::vector<std::string> records;
    for (size_t at = 0; at < construction.size();) {
        const size_t colon = construction.find(':', at);
        if (colon == std::string::npos) break;
        records.push_back(construction.substr(at, colon - at));
        at = colon + 1;
    }
    return records;
}

std::string construction(const std::vector<std::string>& records) {
    std::string text;
    for (const std::string& r : records) text += r + ":";
    return text + "END";
}

// The beams reversed, then shuffled ten times from a fixed seed. The swaps
// take the generator's own numbers (whose sequence every library shares),
// not std::shuffle (which differs between libraries), so every build tries
// the same orders.
std::vector<std::pair<std::string, std::string>> otherOrders(const std::string& stored) {
    std::vector<std::string> beams = beamRecords(stored);
    std::vector<std::pair<std::string, std::string>> orders;
    orders.emplace_back("reversed", construction({beams.rbegin(), beams.rend()}));
    std::mt19937 random(18);
    for (int n = 1; n <= 10; ++n) {
        for (size_t i = beams.size(); i > 1; --i) std::swap(beams[i - 1], beams[random() % i]);
        orders.emplace_back("shuffle " + std::to_string(n), construction(beams));
    }
    return orders;
}

std::string rowName(const ::testing::TestParamInfo<Golden>& info) {
    return "level" + std::to_string(info.param.level) + "_" + std::to_string(info.index);
}

} // namespace

class LevelRunGolden : public ::testing::TestWithParam<Golden> {};

TEST_P(LevelRunGolden, GivesItsRecordedOutcome) {
    const Golden& g = GetParam();
    LevelRunResult r;
    std::string error;
    ASSERT_TRUE(runLevel(g.level, g.construction, 60.0, r, error)) << error;
    EXPECT_EQ(r.outcome, g.outcome);
    EXPECT_EQ(r.stars, g.stars);
    EXPECT_EQ(r.beamsUsed, g.beamsUsed);
    EXPECT_EQ(r.frames, g.frames);

    // The same input twice gives the same run to the last bit.
    LevelRunResult again;
    ASSERT_TRUE(runLevel(g.level, g.construction, 60.0, again, error)) << error;
    EXPECT_EQ(again.frames, r.frames);
    EXPECT_EQ(again.peakJointForce, r.peakJointForce);
    EXPECT_EQ(again.jointsBroken, r.jointsBroken);
}

INSTANTIATE_TEST_SUITE_P(References, LevelRunGolden, ::testing::ValuesIn(kGolden), rowName);

// A player builds in any order, and pins are made in the order of the
// beams, so a bridge that wins only in the order it was written down wins
// by luck. Every winning row also wins reversed and shuffled, at the same
// stars, and in every order no pin breaks.
class WinningBridge : public ::testing::TestWithParam<Golden> {};

TEST_P(WinningBridge, WinsInAnyOrderWithNoPinBroken) {
    const Golden& g = GetParam();
    auto orders = otherOrders(g.construction);
    orders.emplace(orders.begin(), "stored", g.construction);
    for (const auto& [name, text] : orders) {
        LevelRunResult r;
        std::string error;
        ASSERT_TRUE(runLevel(g.level, text, 60.0, r, error)) << error;
        EXPECT_EQ(r.outcome, O::Won) << name << ": " << text;
        EXPECT_EQ(r.stars, g.stars) << name << ": " << text;
        EXPECT_EQ(r.jointsBroken, 0) << name << ": " << text;
    }
}

// The same bridges win with musl's rounding of sines, cosines and arc
// tangents (the browser's C library, before the game had its own): a bridge
// that wins only by the last bits of one library wins by luck.
TEST_P(WinningBridge, WinsWithTheOtherLibrarysRounding) {
    const Golden& g = GetParam();
    struct MuslRounding {
        MuslRounding() { floatmath::useVariant(floatmath::Variant::Musl); }
        ~MuslRounding() { floatmath::useVariant(floatmath::Variant::Glibc); }
    } musl;
    LevelRunResult r;
    std::string error;
    ASSERT_TRUE(runLevel(g.level, g.construction, 60.0, r, error)) << error;
    EXPECT_EQ(r.outcome, O::Won);
    EXPECT_EQ(r.stars, g.stars);
    EXPECT_EQ(r.jointsBroken, 0);
}

INSTANTIATE_TEST_SUITE_P(References, WinningBridge, ::testing::ValuesIn(winningRows()), rowName);

TEST(WinningBridgeOrders, AreTheSameBeamsInOtherOrders) {
    const std::string stored = "01010202:03030404:05050606:07070808:END";
    const auto orders = otherOrders(stored);
    EXPECT_EQ(orders.front().second, "07070808:05050606:03030404:01010202:END");
    std::vector<std::string> sorted = beamRecords(stored);
    int differ = 0;
    for (const auto& [name, text] : orders) {
        std::vector<std::string> beams = beamRecords(text);
        differ += text != stored;
        std::sort(beams.begin(), beams.end());
        EXPECT_EQ(beams, sorted) << name;
    }
    EXPECT_GT(differ, 5) << "the shuffles hardly move the beams";
    EXPECT_EQ(otherOrders(stored), orders) << "the orders come from a fixed seed";
}

TEST(LevelRun, BadInputIsRefusedWithAReason) {
    struct Case {
        int level;
        const char* construction;
        const char* mentions;
    } cases[] = {
        {0, "END", "does not exist"},
        {51, "END", "does not exist"},
        {1, "12060909", "END"},
        {1, "1206090:END", "record 1"},
        {1, "12060909:ab060909:END", "record 2"},
        {1, "12060909:END:END", "record 2"},
    };
    for (const Case& c : cases) {
        LevelRunResult r;
        std::string error;
        EXPECT_FALSE(runLevel(c.level, c.construction, 1.0, r, error)) << c.construction;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

// The simulator's batch plays the same runs: every row above and every
// reference in data/solutions, on one worker and on four, gives the same
// lines, and each is what the simulator prints for that run alone.
namespace {

// Every row above, then every reference in data/solutions.
std::vector<std::pair<int, std::string>> goldenJobs() {
    std::vector<std::pair<int, std::string>> jobs;
    for (const Golden& g : kGolden) jobs.emplace_back(g.level, g.construction);
    for (int level = 1; level <= 50; ++level) {
        std::ifstream in(std::string(SPANWRIGHT_SOURCE_DIR) + "/data/solutions/level" + std::to_string(level) + ".txt");
        std::string construction;
        if (in >> construction) jobs.emplace_back(level, construction);
    }
    return jobs;
}

// The jobs as a batch file for the simulator.
std::string writeBatch(const testsupport::TempFolder& folder, const std::vector<std::pair<int, std::string>>& jobs) {
    const std::string batch = folder.path() + "/golden.txt";
    std::ofstream out(batch);
    for (const auto& [level, construction] : jobs) out << level << ' ' << construction << '\n';
    return batch;
}

} // namespace

TEST(LevelRunBatch, GivesTheSameRunsOnAnyNumberOfWorkers) {
    const auto jobs = goldenJobs();
    testsupport::TempFolder folder;
    const std::string batch = writeBatch(folder, jobs);
    const std::string sim = SPANWRIGHT_SIM;
    const CommandRun one = runCommand(sim + " --batch " + batch + " --jobs 1");
    const CommandRun four = runCommand(sim + " --batch " + batch + " --jobs 4");
    ASSERT_EQ(one.status, 0) << one.out;
    EXPECT_EQ(one.out, four.out);

    std::istringstream lines(one.out);
    std::string line;
    for (size_t i = 0; i < jobs.size(); ++i) {
        ASSERT_TRUE(std::getline(lines, line)) << "no line for job " << i;
        const auto& [level, construction] = jobs[i];
        const CommandRun alone = runCommand(sim + " --level " + std::to_string(level) + " --construction " +
                                            construction + " --json");
        EXPECT_EQ(line + "\n", alone.out) << "level " << level << " " << construction;
        if (i < std::size(kGolden)) {
            const Golden& g = kGolden[i];
            char seconds[64];
            std::snprintf(seconds, sizeof seconds, "\"simulated_seconds\": %.3f,", g.frames / 60.0);
            EXPECT_NE(line.find(seconds), std::string::npos) << line;
            EXPECT_NE(line.find(std::string("\"outcome\": \"") + outcomeName(g.outcome) + "\""), std::string::npos)
                << line;
        }
    }
    EXPECT_FALSE(std::getline(lines, line)) << "a line too many: " << line;
}

// The browser build's simulator (WebAssembly under node, with the browser's
// C library) plays every golden run and checks every level to the same
// byte as the desktop's. `make web-test` gives it the simulator in
// SPANWRIGHT_WEB_SIM; node runs it with the flags scripts/web-env sets.
TEST(LevelRunInTheBrowser, GivesTheDesktopsOutputToTheByte) {
    const char* webSim = std::getenv("SPANWRIGHT_WEB_SIM");
    if (!webSim || !*webSim) GTEST_SKIP() << "no browser build given (SPANWRIGHT_WEB_SIM; make web-test sets it)";
    const std::string node = std::string("node --no-experimental-fetch ") + webSim;
    const std::string sim = SPANWRIGHT_SIM;
    testsupport::TempFolder folder;
    const std::string batch = writeBatch(folder, goldenJobs());

    const CommandRun desktop = runCommand(sim + " --batch " + batch + " --jobs 4");
    const CommandRun browser = runCommand(node + " --batch " + batch);
    ASSERT_EQ(desktop.status, 0) << desktop.out;
    EXPECT_EQ(browser.status, 0) << browser.out;
    std::istringstream d(desktop.out), b(browser.out);
    std::string dl, bl;
    int row = 0, differ = 0;
    while (std::getline(d, dl)) {
        ++row;
        if (!std::getline(b, bl)) bl = "(no line)";
        if (dl != bl && ++differ <= 5) ADD_FAILURE() << "batch line " << row << "\n desktop: " << dl << "\n browser: " << bl;
    }
    EXPECT_EQ(differ, 0) << "of " << row << " runs";
    EXPECT_FALSE(std::getline(b, bl)) << "the browser printed more: " << bl;

    const CommandRun desktopCheck = runCommand(sim + " --check --jobs 4");
    const CommandRun browserCheck = runCommand(node + " --check");
    EXPECT_EQ(browserCheck.status, desktopCheck.status);
    EXPECT_EQ(browserCheck.out, desktopCheck.out);
    EXPECT_EQ(browserCheck.status, 0) << browserCheck.out;
}
