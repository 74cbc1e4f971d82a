package nbsdk.jvmtest;

import android.graphics.RectF;
import com.brenwix.corvanta.geometry.Line;
import com.brenwix.corvanta.geometry.PointF;
import com.brenwix.corvanta.geometry.Size;
import com.brenwix.corvanta.robot.Location;
import com.brenwix.corvanta.robot.Map;
import com.brenwix.corvanta.robot.MapType;
import com.brenwix.corvanta.robot.PointMap;
import com.brenwix.corvanta.robot.PointPDF;
import com.brenwix.corvanta.robot.Pose;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collection;
import java.util.List;

/** Java values the natives hand back, as short texts that tables compare. */
final class Values {
  private Values() {}

  static String describe(Object value) {
    if (value == null) return "null";
    if (value instanceof Pose) {
      Pose p = (Pose) value;
      return "Pose(" + p.getX() + "," + p.getY() + "," + p.getZ() + "," + p.getYaw() + ","
          + p.getPitch() + "," + p.getRoll() + ")";
    }
    if (value instanceof Location) {
      Location l = (Location) value;
      return "Location(" + l.getX() + "," + l.getY() + "," + l.getZ() + ")";
    }
    if (value instanceof RectF) {
      RectF r = (RectF) value;
      return "RectF(" + r.left + "," + r.top + "," + r.right + "," + r.bottom + ")";
    }
    if (value instanceof MapType) return "MapType(" + ((MapType) value).getValue() + ")";
    if (value instanceof PointF) {
      PointF p = (PointF) value;
      return "(" + p.getX() + "," + p.getY() + ")";
    }
    if (value instanceof Size) {
      Size s = (Size) value;
      return s.getWidth() + "x" + s.getHeight();
    }
    if (value instanceof PointPDF) {
      PointPDF p = (PointPDF) value;
      return "PointPDF(" + p.getId() + "," + describe(p.getLocation()) + ","
          + p.getCircularErrorProbability() + "," + p.getTags() + ")";
    }
    if (value instanceof PointMap) {
      PointMap m = (PointMap) value;
      return "PointMap(" + describe(m.getPoints()) + "," + m.getTimestamp() + ")";
    }
    if (value instanceof Map) {
      Map m = (Map) value;
      return "Map(" + describe(m.getPosition()) + "," + describe(m.getDimension()) + ","
          + describe(m.getResolution()) + "," + m.getTimestamp() + ","
          + Arrays.toString(m.getData()) + ")";
    }
    if (value instanceof Line) {
      Line l = (Line) value;
      return "Line(" + l.getSegmentId() + "," + l.getStartX() + "," + l.getStartY() + ","
          + l.getEndX() + "," + l.getEndY() + ")";
    }
    if (value instanceof Collection) {
      List<String> parts = new ArrayList<>();
      for (Object element : (Collection<?>) value) parts.add(describe(element));
      return value.getClass().getSimpleName() + parts;
    }
    return String.valueOf(value);
  }
}
