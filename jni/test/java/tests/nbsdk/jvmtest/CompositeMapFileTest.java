package nbsdk.jvmtest;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import com.brenwix.corvanta.exceptions.CxxStdException;
import com.brenwix.corvanta.geometry.PointF;
import com.brenwix.corvanta.geometry.Size;
import com.brenwix.corvanta.robot.CompositeLine;
import com.brenwix.corvanta.robot.CompositeMap;
import com.brenwix.corvanta.robot.CompositePose;
import com.brenwix.corvanta.robot.GridMap;
import com.brenwix.corvanta.robot.LineMap;
import com.brenwix.corvanta.robot.Location;
import com.brenwix.corvanta.robot.MapMetaData;
import com.brenwix.corvanta.robot.PointPDF;
import com.brenwix.corvanta.robot.PointsMap;
import com.brenwix.corvanta.robot.Pose;
import com.brenwix.corvanta.robot.PoseMap;
import com.brenwix.corvanta.robot.UnknownMapLayer;
import com.brenwix.corvanta.tav.CompositeMapHelper;
import java.io.File;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import nbsdk.probe.NativeLibraries;
import org.junit.BeforeClass;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/** Composite maps saved to files and loaded back through CompositeMapHelper in libnbsdk.so. */
public class CompositeMapFileTest {
  static final String GRID = "vnd.brenwix.map-layer/vnd.grid-map+binary";
  static final String LINE = "vnd.brenwix.map-layer/vnd.line-map+binary";
  static final String POSE = "vnd.brenwix.map-layer/vnd.pose-map+binary";
  static final String POINTS = "vnd.brenwix.map-layer/vnd.points-map+binary";
  static final String OTHER = "vnd.brenwix.map-layer/vnd.heat-map+binary";

  @Rule public TemporaryFolder folder = new TemporaryFolder();

  @BeforeClass
  public static void load() {
    NativeLibraries.loadProduct();
  }

  static MapMetaData meta(String... keysAndValues) {
    MapMetaData meta = new MapMetaData();
    for (int i = 0; i + 1 < keysAndValues.length; i += 2) meta.setValue(keysAndValues[i], keysAndValues[i + 1]);
    return meta;
  }

  static GridMap grid(String name, int width, int height, byte[] cells) {
    GridMap grid = new GridMap();
    grid.setMetaData(meta("name", "stale", "painter", "ann"));
    grid.setName(name);
    grid.setUsage("explore");
    grid.setOrigin(new Location(-1.5f, 2.25f, 0f));
    grid.setDimension(new Size(width, height));
    grid.setResolution(new PointF(0.05f, 0.05f));
    grid.setMapData(cells);
    return grid;
  }

  static CompositeLine line(String name, float x0, float y0, float x1, float y1) {
    CompositeLine line = new CompositeLine();
    line.setName(name);
    line.setStart(new Location(x0, y0, 0f));
    line.setEnd(new Location(x1, y1, 0f));
    line.setMetaData(meta("kind", "wall"));
    return line;
  }

  static LineMap lines() {
    LineMap map = new LineMap();
    map.setName("walls");
    map.setUsage("virtual_walls");
    HashMap<String, CompositeLine> lines = new HashMap<>();
    lines.put("key-not-name", line("north", 0f, 0f, 4f, 0f));
    lines.put("south", line("south", 0f, 3f, 4f, 3f));
    map.setLines(lines);
    return map;
  }

  static PoseMap poses() {
    PoseMap map = new PoseMap();
    map.setName("places");
    map.setUsage("docks");
    CompositePose home = new CompositePose();
    home.setName("home dock");
    home.setTags(new ArrayList<>(Arrays.asList("dock", "charging")));
    home.setPose(new Pose(1f, 2f, 0f, 1.5f, 0f, 0f));
    home.setFlags((char) 0x1A5);
    home.setMetaData(meta("since", "2026"));
    HashMap<String, CompositePose> entries = new HashMap<>();
    entries.put("home dock", home);
    map.setPoses(entries);
    return map;
  }

  static PointsMap points() {
    PointsMap map = new PointsMap();
    map.setName("beacons");
    map.setUsage("uwb");
    ArrayList<PointPDF> list = new ArrayList<>();
    list.add(new PointPDF(7, new Location(1f, 1f, 0.5f), 0.25f, Arrays.asList("a", "b")));
    list.add(new PointPDF(9, new Location(-2f, 0f, 0f), 1f, new ArrayList<>()));
    map.setPoints(list);
    return map;
  }

  static UnknownMapLayer unknown() {
    UnknownMapLayer layer = new UnknownMapLayer();
    layer.setMetaData(meta("type", OTHER));
    layer.setName("heat");
    layer.setUsage("statistics");
    layer.setRawBody(new byte[] {1, 2, 3, (byte) 0x81, 0x7F, 0, 9});
    return layer;
  }

  static CompositeMap map(Object... layers) {
    CompositeMap map = new CompositeMap();
    map.setMetaData(meta("robot", "r-17", "map_id", "42"));
    map.setMaps(new ArrayList<>(Arrays.asList(layers)));
    return map;
  }

  String path(String name) {
    return new File(folder.getRoot(), name).getPath();
  }

  CompositeMap roundTrip(CompositeMap map) {
    String file = path("map.bwcm");
    assertNull(CompositeMapHelper.saveFile(file, map));
    CompositeMap loaded = CompositeMapHelper.loadFile(file);
    assertNotNull(loaded);
    return loaded;
  }

  @Test
  public void everyKindOfLayerComesBackInOrder() {
    byte[] cells = new byte[12];
    for (int i = 0; i < cells.length; ++i) cells[i] = (byte) (i * 20);
    CompositeMap loaded = roundTrip(map(grid("floor", 4, 3, cells), lines(), poses(), points(), unknown()));

    assertEquals("r-17", loaded.getMetaData().getValue("robot"));
    assertEquals("42", loaded.getMetaData().getValue("map_id"));
    ArrayList<Object> layers = loaded.getMaps();
    assertEquals(5, layers.size());

    GridMap grid = (GridMap) layers.get(0);
    assertEquals("floor", grid.getName());
    assertEquals("explore", grid.getUsage());
    assertEquals(-1.5f, grid.getOrigin().getX(), 0f);
    assertEquals(2.25f, grid.getOrigin().getY(), 0f);
    assertEquals(4, grid.getDimension().getWidth());
    assertEquals(3, grid.getDimension().getHeight());
    assertEquals(0.05f, grid.getResolution().getX(), 0f);
    assertArrayEquals(cells, grid.getMapData());
    // The fields win over stale metadata keys.
    assertEquals("floor", grid.getMetaData().getValue("name"));
    assertEquals(GRID, grid.getMetaData().getValue("type"));
    assertEquals("ann", grid.getMetaData().getValue("painter"));

    LineMap lines = (LineMap) layers.get(1);
    assertEquals("walls", lines.getName());
    assertEquals("virtual_walls", lines.getUsage());
    assertEquals(LINE, lines.getMetaData().getValue("type"));
    // Stored under each line's own name, not its Java key.
    assertEquals(2, lines.getLines().size());
    assertFalse(lines.getLines().containsKey("key-not-name"));
    CompositeLine north = lines.getLines().get("north");
    assertEquals("north", north.getName());
    assertEquals(4f, north.getEnd().getX(), 0f);
    assertEquals("wall", north.getMetaData().getValue("kind"));
    assertEquals(3f, lines.getLines().get("south").getStart().getY(), 0f);

    PoseMap poses = (PoseMap) layers.get(2);
    assertEquals("places", poses.getName());
    assertEquals(POSE, poses.getMetaData().getValue("type"));
    // The file keeps each entry under its name.
    CompositePose home = poses.getPoses().get("home dock");
    assertNotNull(home);
    assertEquals("home dock", home.getName());
    assertEquals(Arrays.asList("dock", "charging"), home.getTags());
    assertEquals(1.5f, home.getPose().getYaw(), 0f);
    assertEquals(2f, home.getPose().getY(), 0f);
    assertEquals(0xA5, home.getFlags());  // the low 8 bits
    assertEquals("2026", home.getMetaData().getValue("since"));

    PointsMap points = (PointsMap) layers.get(3);
    assertEquals("uwb", points.getUsage());
    assertEquals(POINTS, points.getMetaData().getValue("type"));
    assertEquals(2, points.getPoints().size());
    assertEquals(7, points.getPoints().get(0).getId());
    assertEquals(1f, points.getPoints().get(0).getLocation().getX(), 0f);
    assertEquals(0.25f, points.getPoints().get(0).getCircularErrorProbability(), 0f);
    assertEquals(Arrays.asList("a", "b"), points.getPoints().get(0).getTags());
    assertEquals(9, points.getPoints().get(1).getId());

    UnknownMapLayer other = (UnknownMapLayer) layers.get(4);
    assertEquals("heat", other.getName());
    assertEquals(OTHER, other.getMetaData().getValue("type"));
    assertArrayEquals(new byte[] {1, 2, 3, (byte) 0x81, 0x7F, 0, 9}, other.getRawBody());
  }

  @Test
  public void anUnknownLayerIsWrittenBackByteForByte() throws Exception {
    String first = path("first.bwcm");
    String second = path("second.bwcm");
    assertNull(CompositeMapHelper.saveFile(first, map(unknown(), lines())));
    CompositeMap loaded = CompositeMapHelper.loadFile(first);
    assertNotNull(loaded);
    assertNull(CompositeMapHelper.saveFile(second, loaded));
    assertArrayEquals(Files.readAllBytes(new File(first).toPath()),
                      Files.readAllBytes(new File(second).toPath()));
  }

  @Test
  public void gridCellsAreSizedByTheDimension() {
    // 4 x 2 cells from 5 bytes: the last 3 are zero; surplus bytes are dropped.
    CompositeMap loaded = roundTrip(map(grid("short", 4, 2, new byte[] {1, 2, 3, 4, 5})));
    assertArrayEquals(new byte[] {1, 2, 3, 4, 5, 0, 0, 0}, ((GridMap) loaded.getMaps().get(0)).getMapData());
    loaded = roundTrip(map(grid("long", 2, 1, new byte[] {6, 7, 8, 9})));
    assertArrayEquals(new byte[] {6, 7}, ((GridMap) loaded.getMaps().get(0)).getMapData());
  }

  @Test
  public void aLargeMapConvertsWithinTheLocalReferenceBudget() {
    // Many entries and points: a reference kept per entry would show as a
    // JNI checker warning.
    LineMap lines = new LineMap();
    lines.setUsage("virtual_walls");
    HashMap<String, CompositeLine> all = new HashMap<>();
    for (int i = 0; i < 500; ++i) all.put("l" + i, line("l" + i, i, 0f, i, 1f));
    lines.setLines(all);
    PointsMap points = new PointsMap();
    points.setUsage("uwb");
    ArrayList<PointPDF> list = new ArrayList<>();
    for (int i = 0; i < 500; ++i) list.add(new PointPDF(i, new Location(i, i, 0f), 0f, Arrays.asList("t")));
    points.setPoints(list);
    CompositeMap loaded = roundTrip(map(lines, points));
    assertEquals(500, ((LineMap) loaded.getMaps().get(0)).getLines().size());
    assertEquals(500, ((PointsMap) loaded.getMaps().get(1)).getPoints().size());
  }

  @Test
  public void aMissingFileLoadsAsNull() {
    assertNull(CompositeMapHelper.loadFile(path("no-such-file.bwcm")));
  }

  @Test
  public void aFileThatIsNoMapLoadsAsNull() throws Exception {
    File file = new File(path("garbage.bwcm"));
    Files.write(file.toPath(), new byte[] {'B', 'W', 'C', 'X', 1, 2, 3});
    assertNull(CompositeMapHelper.loadFile(file.getPath()));
  }

  @Test
  public void anUnwritablePathGivesTheWritersErrorText() {
    String inMissingDirectory = path("missing-dir/map.bwcm");
    String error = CompositeMapHelper.saveFile(inMissingDirectory, map(lines()));
    assertNotNull(error);
    assertFalse(error.isEmpty());
    assertFalse(new File(inMissingDirectory).exists());
    // A directory is no file to replace either.
    String onDirectory = CompositeMapHelper.saveFile(folder.getRoot().getPath(), map(lines()));
    assertNotNull(onDirectory);
    assertTrue(folder.getRoot().isDirectory());
  }

  /** The part before a NUL names another file: such a path is refused, never cut short. */
  @Test
  public void aPathHoldingANulNamesNoFile() {
    String prefix = path("map.bwcm");
    String error = CompositeMapHelper.saveFile(prefix + "\u0000.old", map(lines()));
    assertNotNull(error);
    assertFalse(error.isEmpty());
    assertFalse("nothing is written to the part before the NUL", new File(prefix).exists());
    assertNull(CompositeMapHelper.saveFile(prefix, map(lines())));
    assertNotNull(CompositeMapHelper.loadFile(prefix));
    assertNull(CompositeMapHelper.loadFile(prefix + "\u0000.old"));
  }

  @Test
  public void listElementsOfAnotherClassOrNullFailTheSave() {
    String file = path("refused.bwcm");
    Expect.thrown(CxxStdException.class, "unknow map",
                  () -> CompositeMapHelper.saveFile(file, map(lines(), "not a layer")));
    Expect.thrown(CxxStdException.class, "can not find the java map class",
                  () -> CompositeMapHelper.saveFile(file, map(lines(), null)));
    assertFalse(new File(file).exists());
  }

  @Test
  public void strictLayerPiecesFailWithTheirTexts() {
    String file = path("refused.bwcm");
    GridMap noUsage = grid("g", 1, 1, new byte[] {1});
    noUsage.setUsage(null);
    Expect.thrown(CxxStdException.class, "get the Grid Map usage fail",
                  () -> CompositeMapHelper.saveFile(file, map(noUsage)));
    GridMap noOrigin = grid("g", 1, 1, new byte[] {1});
    noOrigin.setOrigin(null);
    Expect.thrown(CxxStdException.class, "get origin location fail",
                  () -> CompositeMapHelper.saveFile(file, map(noOrigin)));
    GridMap negative = grid("g", -4, 2, new byte[] {1});
    Expect.thrown(CxxStdException.class, "invalid grid map dimension",
                  () -> CompositeMapHelper.saveFile(file, map(negative)));
    LineMap noLines = lines();
    noLines.setLines(null);
    Expect.thrown(CxxStdException.class, "get the Grid Map usage fail",
                  () -> CompositeMapHelper.saveFile(file, map(noLines)));
    CompositeLine unnamed = line(null, 0f, 0f, 1f, 1f);
    LineMap withUnnamed = lines();
    withUnnamed.getLines().put("x", unnamed);
    Expect.thrown(CxxStdException.class, "get the compositeline name fail",
                  () -> CompositeMapHelper.saveFile(file, map(withUnnamed)));
    PointsMap noPointsUsage = points();
    noPointsUsage.setUsage(null);
    Expect.thrown(CxxStdException.class, "get the PointsMapLayerMap usage fail",
                  () -> CompositeMapHelper.saveFile(file, map(noPointsUsage)));
    assertFalse(new File(file).exists());
  }

  @Test
  public void tolerantPiecesReadAsDefaults() {
    // A pose entry without pose, tags or name and a map without metadata.
    PoseMap sparse = new PoseMap();
    HashMap<String, CompositePose> entries = new HashMap<>();
    entries.put("", new CompositePose());
    sparse.setPoses(entries);
    CompositeMap map = map(sparse);
    map.setMetaData(null);
    CompositeMap loaded = roundTrip(map);
    CompositePose bare = ((PoseMap) loaded.getMaps().get(0)).getPoses().get("");
    assertNotNull(bare);
    assertEquals("", bare.getName());
    assertEquals(0, bare.getTags().size());
    assertEquals(0f, bare.getPose().getX(), 0f);
    assertEquals(0, bare.getFlags());
  }

  @Test
  public void anEmptyListAndANullListSaveAnEmptyMap() {
    CompositeMap empty = map();
    assertEquals(0, roundTrip(empty).getMaps().size());
    CompositeMap nullList = map();
    nullList.setMaps(null);
    assertEquals(0, roundTrip(nullList).getMaps().size());
  }

  @Test
  public void aNullPathOrMapIsRefused() {
    Expect.thrown(NullPointerException.class, null, () -> CompositeMapHelper.loadFile(null));
    Expect.thrown(NullPointerException.class, null, () -> CompositeMapHelper.saveFile(null, map()));
    Expect.thrown(CxxStdException.class, "can not find the java CompositeMap class",
                  () -> CompositeMapHelper.saveFile(path("x.bwcm"), null));
  }
}
